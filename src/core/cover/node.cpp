#include "node.h"

#include <array>

namespace quintora {

void NodeData::Index()
{
    const int n = static_cast<int>(columns.size());
    colStart.assign(n + 1, 0);
    colRows.clear();
    rowStart.assign(kMaxRows + 1, 0);
    for (int j = 0; j < n; ++j) {
        covers[j].forEach([&](int r) {
            colRows.push_back(static_cast<uint8_t>(r));
            ++rowStart[r + 1];
        });
        colStart[j + 1] = static_cast<int>(colRows.size());
    }
    for (int r = 0; r < kMaxRows; ++r)
        rowStart[r + 1] += rowStart[r];
    rowCols.assign(rowStart[kMaxRows], 0);
    std::vector<int> fill(rowStart.begin(), rowStart.end() - 1);
    for (int j = 0; j < n; ++j)
        for (int i = colStart[j]; i < colStart[j + 1]; ++i)
            rowCols[fill[colRows[i]]++] = j;
    // By their number of columns, rows of as many in their order: a
    // counting sort, as a node sorts them once and has few distinct counts.
    std::vector<int> first(n + 2, 0);
    rows.forEach([&](int r) { ++first[rowStart[r + 1] - rowStart[r] + 1]; });
    for (int k = 0; k <= n; ++k)
        first[k + 1] += first[k];
    rowOrder.assign(first[n + 1], 0);
    rows.forEach([&](int r) { rowOrder[first[rowStart[r + 1] - rowStart[r]]++] = r; });
}

namespace {

// Drops columns that cover nothing left or that another column covers as
// well at no greater cost. Equal columns at equal cost: the first is kept.
// Where none of the columns was dominated over the rows `settled`, only
// those that have lost rows since can be now: a column that lost none
// would have been dominated then by the column that dominates it now.
void DropDominatedColumns(const Pricing &pricing, const RowSet &rows, std::vector<int> &columns,
                          std::vector<RowSet> &covers, const RowSet *settled)
{
    const CoverProblem &p = *pricing.problem;
    const RowSet lost = settled ? *settled & ~rows : RowSet{};
    const int n = static_cast<int>(columns.size());
    covers.resize(n);
    std::vector<int> size(n);
    std::array<int, kMaxRows + 1> start{};
    for (int j = 0; j < n; ++j) {
        covers[j] = p.columns[columns[j]] & rows;
        size[j] = covers[j].count();
        covers[j].forEach([&](int r) { ++start[r + 1]; });
    }
    for (int r = 0; r < kMaxRows; ++r)
        start[r + 1] += start[r];
    // A column that covers all of a's rows covers the one of them with the
    // fewest columns: only the columns through that row need a look.
    std::vector<int> through(start[kMaxRows]);
    std::array<int, kMaxRows> fill{};
    std::copy(start.begin(), start.end() - 1, fill.begin());
    for (int j = 0; j < n; ++j)
        covers[j].forEach([&](int r) { through[fill[r]++] = j; });
    std::vector<bool> dropped(n, false);
    for (int a = 0; a < n; ++a) {
        if (size[a] == 0) {
            dropped[a] = true;
            continue;
        }
        if (settled && (p.columns[columns[a]] & lost).none())
            continue;
        int rarest = -1;
        covers[a].forEach([&](int r) {
            if (rarest < 0 || start[r + 1] - start[r] < start[rarest + 1] - start[rarest])
                rarest = r;
        });
        const long ca = pricing.Cost(columns[a]);
        for (int i = start[rarest]; i < start[rarest + 1] && !dropped[a]; ++i) {
            const int b = through[i];
            if (b == a || dropped[b] || size[b] < size[a])
                continue;
            const long cb = pricing.Cost(columns[b]);
            if (cb > ca || (cb == ca && size[b] == size[a] && b > a))
                continue;
            if (covers[a].isSubsetOf(covers[b]))
                dropped[a] = true;
        }
    }
    int kept = 0;
    for (int j = 0; j < n; ++j) {
        if (!dropped[j]) {
            columns[kept] = columns[j];
            covers[kept] = covers[j];
            ++kept;
        }
    }
    columns.resize(kept);
    covers.resize(kept);
}

// The rows whose columns, all of them, cover another row as well: covering
// that other row then covers them, and they are dropped. Of rows with the
// same columns the first stays. The rows that all of b's columns cover are
// among the rows of any one of them: its column of fewest rows. A row dropped
// already is passed over, as the row below it that stays drops all it would.
// Only the rows in `changed` are looked at.
RowSet ImpliedRows(const NodeData &d, const ColumnMatrix &byRow, const std::array<int, kMaxRows> &rowCount,
                   const RowSet &changed)
{
    const int n = static_cast<int>(d.columns.size());
    std::vector<int> size(n);
    for (int j = 0; j < n; ++j)
        size[j] = d.covers[j].count();
    RowSet implied;
    changed.forEach([&](int b) {
        if (implied.test(b))
            return;
        int rarest = -1;
        const uint64_t *cols = byRow.row(b);
        for (int i = 0; i < byRow.words(); ++i)
            for (uint64_t bits = cols[i]; bits; bits &= bits - 1) {
                const int j = i * 64 + std::countr_zero(bits);
                if (rarest < 0 || size[j] < size[rarest])
                    rarest = j;
            }
        d.covers[rarest].forEach([&](int a) {
            if (a != b && !implied.test(a) && !(rowCount[a] == rowCount[b] && a < b) && byRow.isSubset(b, a))
                implied.set(a);
        });
    });
    return implied;
}

} // namespace

bool Reduce(const Pricing &pricing, long best, NodeData &d, long &cost, std::vector<int> &chosen,
            const Settled *settled)
{
    const CoverProblem &p = *pricing.problem;
    // The rows of the last column check and the columns of the last row
    // check, once known.
    std::optional<RowSet> since;
    std::optional<std::vector<int>> checkedColumns;
    if (settled) {
        since = settled->rows;
        checkedColumns = settled->columns;
    }
    for (;;) {
        if (d.rows.none())
            return true;
        DropDominatedColumns(pricing, d.rows, d.columns, d.covers, since ? &*since : nullptr);
        since = d.rows;
        const int n = static_cast<int>(d.columns.size());
        ColumnMatrix byRow(n);
        std::array<int, kMaxRows> rowCount{};
        for (int j = 0; j < n; ++j)
            d.covers[j].forEach([&](int r) {
                byRow.set(r, j);
                ++rowCount[r];
            });
        // A row no column covers ends this branch; a row only one column
        // covers forces that column.
        bool forced = false, infeasible = false;
        RowSet covered;
        d.rows.forEach([&](int r) {
            if (infeasible || covered.test(r))
                return;
            if (rowCount[r] == 0) {
                infeasible = true;
            } else if (rowCount[r] == 1) {
                const int only = byRow.first(r);
                chosen.push_back(d.columns[only]);
                cost += pricing.Cost(d.columns[only]);
                covered |= d.covers[only];
                forced = true;
            }
        });
        if (infeasible || cost >= best)
            return false;
        if (forced) {
            d.rows = d.rows & ~covered;
            continue;
        }
        // Rows that no row was below when last checked can have one below
        // now only if it has lost a column since: only those are looked at.
        RowSet changed = d.rows;
        if (checkedColumns) {
            changed = RowSet{};
            size_t k = 0;
            for (int c : *checkedColumns) { // both ascending
                while (k < d.columns.size() && d.columns[k] < c)
                    ++k;
                if (k == d.columns.size() || d.columns[k] != c)
                    changed |= p.columns[c];
            }
            changed = changed & d.rows;
        }
        checkedColumns = d.columns;
        const RowSet implied = ImpliedRows(d, byRow, rowCount, changed);
        if (implied.none())
            return true;
        d.rows = d.rows & ~implied;
    }
}

} // namespace quintora
