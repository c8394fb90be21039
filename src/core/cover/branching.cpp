#include "branching.h"

#include <algorithm>
#include <numeric>

namespace quintora {

namespace {

// Without symmetries, among the rows with up to `slack` columns more than the
// fewest, the one whose columns' reduced weights are highest on average: its
// children's bounds rise the most, and they close sooner. Where the literals'
// relaxation was solved, a row it covers with fractions of columns goes
// before one it covers with a whole column, whose child taking that column
// would keep the parent's solution and bound.
int PlainBranchRow(const NodeData &d, const BranchHints &hints, int slack)
{
    const std::vector<double> &favour = *hints.favour;
    const std::vector<double> &literalValues = *hints.literalValues;
    int branchRow = d.rowOrder.front();
    const int fewest = d.RowCount(branchRow);
    double bestScore = -1;
    bool bestFractional = false;
    for (int r : d.rowOrder) {
        const int count = d.RowCount(r);
        if (count > fewest + slack)
            break;
        double score = 0;
        bool fractional = !literalValues.empty();
        for (int i = d.rowStart[r]; i < d.rowStart[r + 1]; ++i) {
            score += std::max(0.0, favour[d.rowCols[i]]);
            if (fractional && literalValues[d.rowCols[i]] > 1 - kWholeTolerance)
                fractional = false;
        }
        score /= count;
        if (fractional != bestFractional ? fractional : score > bestScore + kTieTolerance) {
            bestScore = score;
            bestFractional = fractional;
            branchRow = r;
        }
    }
    return branchRow;
}

// With symmetries, the row whose columns fall into the fewest classes, as
// each class is one branch: of any row, as one with more columns may have
// fewer classes; among equals, the one with the most columns, whose classes
// are larger, so that the later branches, which leave out the earlier
// classes, are left fewer columns. The symmetries map a row and its columns'
// classes onto those of each row they map it onto: one row of each such set
// will do.
int SymmetricBranchRow(const NodeData &d, const SymmetryGroup &symmetries, const std::vector<int> &group,
                       std::vector<int> &orbit)
{
    const int n = static_cast<int>(d.columns.size());
    int branchRow = d.rowOrder.front();
    std::vector<int> classes;
    int bestClasses = n + 1, bestCount = 0;
    RowSet alike;
    for (int r : d.rowOrder) {
        if (alike.test(r))
            continue;
        symmetries.ColumnClasses(d, group, r, classes, alike);
        int distinct = 0;
        for (int i = d.rowStart[r]; i < d.rowStart[r + 1]; ++i)
            distinct += classes[d.rowCols[i]] == d.rowCols[i];
        const int count = d.RowCount(r);
        if (distinct < bestClasses || (distinct == bestClasses && count > bestCount)) {
            bestClasses = distinct;
            bestCount = count;
            branchRow = r;
            orbit.swap(classes);
        }
    }
    return branchRow;
}

} // namespace

int BranchRow(const NodeData &d, const BranchHints &hints, int slack, const SymmetryGroup *symmetries,
              const std::vector<int> &group, std::vector<int> &orbit)
{
    if (symmetries && group.size() > 1) {
        orbit.clear();
        return SymmetricBranchRow(d, *symmetries, group, orbit);
    }
    orbit.resize(d.columns.size());
    std::iota(orbit.begin(), orbit.end(), 0);
    return PlainBranchRow(d, hints, slack);
}

std::vector<int> BranchOrder(const NodeData &d, int row, const BranchHints &hints, const Pricing &pricing)
{
    const std::vector<double> &favour = *hints.favour;
    const std::vector<double> &reducedCount = *hints.reducedCount;
    std::vector<int> options(d.rowCols.begin() + d.rowStart[row], d.rowCols.begin() + d.rowStart[row + 1]);
    std::stable_sort(options.begin(), options.end(), [&](int a, int b) {
        if (favour[a] != favour[b])
            return favour[a] < favour[b];
        if (reducedCount[a] != reducedCount[b])
            return reducedCount[a] < reducedCount[b];
        return static_cast<double>(d.ColumnCount(a)) / pricing.Cost(d.columns[a])
               > static_cast<double>(d.ColumnCount(b)) / pricing.Cost(d.columns[b]);
    });
    return options;
}

} // namespace quintora
