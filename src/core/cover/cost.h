// The one number a search ranks covers by, and the tolerances its sums of
// doubles are compared with.
#pragma once

#include "cover.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quintora {

// One column outweighs every literal total a cover can reach (256 columns of 8
// literals at most), so one number ranks covers by columns, then literals.
constexpr long kColumnWeight = 4096;

// A bound's literals past any a cover can have rank like the most it can have.
inline long Key(CoverCost c) { return c.columns * kColumnWeight + std::min<long>(c.literals, kColumnWeight - 1); }
inline int KeyColumns(long key) { return static_cast<int>(key / kColumnWeight); }
inline int KeyLiterals(long key) { return static_cast<int>(key % kColumnWeight); }

// Sums of a relaxation carry a little rounding; this margin keeps a bound
// rounded up to a whole number valid.
constexpr double kBoundMargin = 1e-4;
inline int Ceil(double bound) { return static_cast<int>(std::ceil(bound - kBoundMargin)); }

// A value this close to 0 or 1 is whole; a bound must rise by more than this
// to count as better; a fractional bound within it of a whole one is that one.
constexpr double kWholeTolerance = 1e-6;

// Scores closer than this are equal, and the tie is broken otherwise.
constexpr double kTieTolerance = 1e-9;

// A relaxation stopped above k - 1 + this margin drops a node whose bound
// k drops it, rounding aside.
constexpr double kLimitMargin = 0.01;

// A relaxation kept from an earlier solve stands for a new one of the same
// rows and columns only when it ended this far below the new limit: then the
// new solve, whose limit only ever stops it, could not have stopped sooner
// (the solver's perturbed objective strays from the true one by far less).
constexpr double kKeptRelaxationMargin = 0.5;

// No limit on a relaxation's solve; a row without an upper bound.
constexpr double kNoLimit = std::numeric_limits<double>::max();

// CBC's "no bound" for rows and cutoffs.
constexpr double kCbcInfinity = 1e30;

} // namespace quintora
