// A node of the search: its rows and columns, indexed both ways, and the
// reductions (essential columns, dominated columns and rows) that shrink it.
#pragma once

#include "bounds.h"
#include "cost.h"

#include <optional>
#include <vector>

namespace quintora {

// For every row, the set of columns (local indices) covering it.
class ColumnMatrix {
public:
    explicit ColumnMatrix(int columns = 0) : m_words((columns + 63) / 64), m_bits(size_t(kMaxRows) * m_words, 0) {}
    void set(int r, int c) { row(r)[c >> 6] |= uint64_t{1} << (c & 63); }
    uint64_t *row(int r) { return m_bits.data() + size_t(r) * m_words; }
    const uint64_t *row(int r) const { return m_bits.data() + size_t(r) * m_words; }
    int words() const { return m_words; }
    int first(int r) const
    {
        for (int i = 0; i < m_words; ++i)
            if (row(r)[i])
                return i * 64 + std::countr_zero(row(r)[i]);
        return -1;
    }
    bool isSubset(int a, int b) const // the columns of row a all cover row b
    {
        for (int i = 0; i < m_words; ++i)
            if (row(a)[i] & ~row(b)[i])
                return false;
        return true;
    }

private:
    int m_words;
    std::vector<uint64_t> m_bits;
};

// A node's columns after its reductions, with their rows in lists both ways.
struct NodeData {
    RowSet rows;
    std::vector<int> columns;       // global indices
    std::vector<RowSet> covers;     // their rows among those left
    std::vector<int> colStart;      // column -> its rows,
    std::vector<uint8_t> colRows;   // as compressed lists
    std::vector<int> rowStart;      // row -> the columns covering it,
    std::vector<int> rowCols;       // as compressed lists
    std::vector<int> rowOrder;      // the rows, fewest columns first

    void Index();
    int ColumnCount(int j) const { return colStart[j + 1] - colStart[j]; }
    int RowCount(int r) const { return rowStart[r + 1] - rowStart[r]; }
};

// What a node's parent left reduced: no column of its columns is dominated
// over its rows, and no row of its rows by another over its columns (global
// indices, ascending). A child's rows and columns are among them.
struct Settled {
    RowSet rows;
    std::vector<int> columns;
};

// What a node starts from, and what it leaves for itself to start over on
// when it fixes columns by their reduced weights.
struct NodeState {
    RowSet rows;
    std::vector<int> columns;   // global indices
    long cost = 0;              // of the columns taken above it (Key)
    std::vector<int> *chosen = nullptr; // the columns taken above it, shared down the walk
    Relaxations relax;          // the parent's multipliers, as a start
    bool root = true;
    std::vector<int> group;     // the symmetries (indices) that keep the node
    Settled settled;            // what the parent left reduced; not at the root
};

// What a column costs in the phase: a column's weight, plus its literals where
// those count.
struct Pricing {
    const CoverProblem *problem;
    bool columnsOnly; // covers ranked by their columns alone

    long Cost(int column) const { return kColumnWeight + (columnsOnly ? 0 : problem->literals[column]); }
};

// Essential columns, dominated columns and dominated rows, until none is
// left. Returns false when a row can no longer be covered or the columns
// forced in (added to `chosen` and `cost`) already cost `best` or more.
// Without `settled`, every column and row is checked for dominance.
bool Reduce(const Pricing &pricing, long best, NodeData &d, long &cost, std::vector<int> &chosen,
            const Settled *settled);

} // namespace quintora
