// The whole solve, as the window, the command-line tool and the benchmark run
// it: prime implicants, the trials beside the exact step, the isolated rows,
// then the same for the complement to group the zeros.
#pragma once

#include "exactstep.h"
#include "progress.h"
#include "random.h"
#include "solved.h"

#include <functional>
#include <memory>
#include <vector>

namespace quintora {

// The minimal sum of a function that has at least one row holding 1.
SolveOutcome MinimalSum(const RowValues &values, int numVar, RandomSource &random,
                        const ProgressFn &progress = {}, const ExactLimits &limits = {});

// The function with its 0s and 1s exchanged (don't cares stay): its minimal
// sum gives the minimal product of sums of the function.
RowValues Complement(const RowValues &values);
// Adds the minimal product of sums (fewest sums, then fewest literals), the
// minimal sum of the complement read as sums; a function without a 0 is the
// empty product, written "1". Draws from `random` after the sum's trials.
void AddMinimalProduct(SolvedFunction &solved, RandomSource &random, const ExactLimits &limits = {});

enum class SolveParts { SumAndProduct, SumOnly };

// The solved value of a function that has at least one row holding 1: its
// canonical lists, its minimal sum and, unless `parts` says otherwise, its
// minimal product. `progress` hears of the sum's trials only.
SolvedFunction SolveFunction(const RowValues &values, int numVar, const VarNames &names, RandomSource &random,
                             const ExactLimits &limits = {}, const ProgressFn &progress = {},
                             SolveParts parts = SolveParts::SumAndProduct);

// Several functions over the same inputs (the outputs of a PLA file), each
// solved exactly as SolveFunction solves it alone, with the random source
// `randomFor` makes for it; two at a time, since the outputs share nothing.
std::vector<SolvedFunction> SolveEach(const std::vector<RowValues> &outputs, int numVar, const VarNames &names,
                                      const std::function<std::unique_ptr<RandomSource>()> &randomFor,
                                      const ExactLimits &limits = {});

} // namespace quintora
