// Which row a node branches on (one of its columns is in every cover), and
// the order its columns are tried in.
#pragma once

#include "symmetry.h"

#include <vector>

namespace quintora {

// What the node's bounds left to choose by: the reduced weights the choice
// favours, the column count's, and the literals' relaxation's solution where
// it was solved (else empty).
struct BranchHints {
    const std::vector<double> *favour;
    const std::vector<double> *reducedCount;
    const std::vector<double> *literalValues;
};

// The row to branch on, and in `orbit` each of the node's columns (local
// indices) mapped to the least column of its class: its own index without
// symmetries (`group` with fewer than two of `symmetries`).
int BranchRow(const NodeData &d, const BranchHints &hints, int slack, const SymmetryGroup *symmetries,
              const std::vector<int> &group, std::vector<int> &orbit);

// The row's columns (local indices): the relaxation's favourites first, then
// the most rows per unit of cost.
std::vector<int> BranchOrder(const NodeData &d, int row, const BranchHints &hints, const Pricing &pricing);

} // namespace quintora
