// Lower bounds on what covering a node's rows costs: combinatorial ones, and
// Lagrangian relaxations by subgradient steps, whose multipliers a node hands
// to its children as their start.
#pragma once

#include "cost.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace quintora {

struct NodeData;
struct Pricing;

// Row multipliers of a Lagrangian relaxation.
using Multipliers = std::array<double, kMaxRows>;

struct TableauState;

// Where an exact relaxation's solve starts: the basis a node's solve left,
// as Clp's status codes or as the dense tableau (simplex.h).
struct RelaxationStart {
    std::vector<uint8_t> status;
    std::shared_ptr<const TableauState> tableau;
};

// A node's relaxations, handed from a node to its children as their start.
struct Relaxations {
    Multipliers count{};    // bounds the number of columns
    Multipliers literals{}; // bounds the literals of covers with a given number of columns
    double cardinality = 0; // the multiplier of that number
    bool literalsWarm = false;
    RelaxationStart countBasis, literalBasis; // the exact relaxations' bases, when solved
};

// A lower bound on the cost of covering the rows: the larger of a set of
// rows that share no column (each needs a column of its own) and the
// fractional bound that spreads each column's cost over the rows it covers.
long LowerBound(const NodeData &d, const Pricing &pricing);

// min sum(weight[j] x[j]) over covers x of the node's rows (local columns),
// with sum(x) <= `cardinality` when that is positive.
struct LagrangianParams {
    const std::vector<double> *weight = nullptr;
    int cardinality = 0;
    std::function<double()> target;       // what the steps aim at
    std::function<bool(double)> reached;  // a bound that is enough: stop
    bool warm = false;                    // start from the multipliers given
    int steps = 0;
    std::function<void(const Multipliers &)> visit; // shown the multipliers now and then; may be empty
};

// A lower bound by Lagrangian relaxation with subgradient steps. Every
// multiplier vector gives a valid bound, so it stops as soon as the bound is
// reached or stops improving. Leaves the best multipliers in `u` and
// `lambda`, and each column's reduced weight in `reduced`.
double Lagrangian(const NodeData &d, const LagrangianParams &params, const Tuning &tuning, Multipliers &u,
                  double &lambda, std::vector<double> &reduced);

// The bound the multipliers `u` give (with `lambda` 0 where there is no
// cardinality), and each column's reduced weight under them in `reduced`:
// where an exact relaxation's duals are turned into a bound that stays valid
// whatever the solver's rounding.
double BoundAt(const NodeData &d, const std::vector<double> &weight, int cardinality, const Multipliers &u,
               double &lambda, std::vector<double> &reduced);

// The bound past which a relaxation drops the node, given whether a whole
// bound `k` does: a little over k - 1 for the least such k, so that a bound
// that stops a solve there drops it, rounding aside.
template <typename Drops> double Limit(Drops drops)
{
    int k = 0;
    while (!drops(k) && k <= kMaxRows * 8)
        ++k;
    return drops(k) ? k - 1 + kLimitMargin : kNoLimit;
}

} // namespace quintora
