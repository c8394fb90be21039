// Covers built without search, for the search to beat or to prove: greedy
// under a relaxation's multipliers, rounded from its solution, and by local
// search. Each returns covers of the node's rows as global columns.
#pragma once

#include "node.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace quintora {

// Drops the columns (local indices) that the others make redundant, trying
// them in `order`; `times` counts how many of the columns cover each row and
// is kept up to date. Returns those kept, in `order`'s order.
std::vector<int> DropRedundant(const NodeData &d, const std::vector<int> &order, std::array<int, kMaxRows> &times);

// A cover built greedily under the multipliers: each step takes the column
// whose weight, less the multipliers of the rows it would newly cover, is
// lowest per such row; then columns the others make redundant go, those with
// the most literals first, and a column gives way to one with fewer literals
// that covers the rows only it covered. Nothing when a row has no column.
std::optional<std::vector<int>> GreedyCover(const NodeData &d, const CoverProblem &p, const std::vector<double> &weight,
                                            const Multipliers &u, double lambda);

// A cover read off a relaxation's solution: its columns from the largest
// value down until every row is covered, then those the others make
// redundant dropped, the last taken first. Where the relaxation is whole, it
// is the best.
std::vector<int> RoundedCover(const NodeData &d, const std::vector<double> &values);

// Covers of fewer columns sought by local search with row weights: a set of
// `target` columns, one swapped a step, the column that loses least out and
// one through an uncovered row that gains most in, where each row left
// uncovered weighs one more every step, so that the search leaves the places
// it keeps falling back to. Each cover found goes to `found`, and the search
// goes on for one column fewer, down to `floor`, for `steps` steps in all.
// It finds in a few hundred steps covers that the branching reaches only
// after hundreds of nodes, if ever: the search then only has to prove them.
// The random choices are seeded by `seed`, so the result does not vary.
void LocalSearch(const NodeData &d, int target, int floor, long steps, uint32_t seed,
                 const std::function<void(const std::vector<int> &)> &found);

} // namespace quintora
