// A small covering relaxation solved by the dual simplex on a dense tableau.
// Clp takes about 12 microseconds a step on these tables of a few hundred
// rows, most of it in the bookkeeping of a solver built for large sparse
// ones; a dense tableau of this size stays in the cache and takes a few.
// A node's relaxation differs from its parent's only in bounds (columns
// shut, rows covered), so it starts from the parent's tableau, which stays
// dual feasible: a few steps restore the primal side.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quintora {

// min sum(cost[j] x[j]) subject to, for every row, the sum of the x[j] of
// the columns covering it at least 1; 0 <= x[j] <= 1; and, where `count` is
// positive, sum(x[j]) == count.
struct CoveringLp {
    int rows = 0;
    std::vector<std::vector<int>> columnRows; // each column's rows, 0 .. rows-1
    std::vector<double> cost;                 // each column's, positive
    int count = 0;
};

// Where a solve ended: what a child's solve starts from. Only the part a
// child can need: a basic activity of a row out of the node, and a shut
// column at 0, stay out of every node below, so they are dropped (their
// values follow from the bounds). A solve whose bounds bring one back
// starts again from the slack basis.
struct TableauState {
    std::vector<double> tableau;        // x_B + T x_N = 0, row by row, m x n
    std::vector<double> reduced;        // the nonbasic variables' reduced costs
    std::vector<double> weight;         // the rows' pricing weights (dual Devex)
    std::vector<int> basicVar, nonbasicVar; // m and n of them
    std::vector<uint8_t> atUpper;       // by nonbasic position
};

class DenseDualSimplex {
public:
    enum class Status { Optimal, Infeasible, StepLimit, AboveLimit };

    // Loads `lp` and solves it from the slack basis.
    Status Solve(const CoveringLp &lp);

    // Loads `lp` with the slack basis; its count row, when it has one, stays
    // for the later solves, which set the count themselves.
    void Load(const CoveringLp &lp);
    // The slack basis of the loaded table again.
    void Reload();
    // Solves from the present tableau with these bounds: each column open
    // (0 to 1) or shut (0); each row in (covered at least once) or out; the
    // count. Stops once the objective passes `limit`.
    Status Solve(const std::vector<uint8_t> &open, const std::vector<uint8_t> &rowIn, int count, double limit);
    // The tableau as it stands, to start a later solve from. Shared, not
    // copied: a solve copies it only when it would change one still held.
    std::shared_ptr<const TableauState> Save() const { return m_s; }
    void Restore(const std::shared_ptr<const TableauState> &state);

    // After an optimum, or a solve stopped past its limit: each column's
    // value, each row's dual (never negative), and the dual of the count
    // row (0 without one).
    const std::vector<double> &Values() const { return m_values; }
    const std::vector<double> &RowDuals() const { return m_rowDuals; }
    double CountDual() const { return m_countDual; }
    // How often a tableau did not fit a solve's bounds, which then started
    // from the slack basis.
    long Misfits() const { return m_misfits; }

private:
    Status Iterate(double limit);
    int LeavingRow();
    int EnteringColumn(int r, bool below, double &ratio);
    void Pivot(int r, int k, double theta);
    double NonbasicValue(int j) const;
    double Objective() const;
    bool ProvesInfeasible(int r) const;
    void Results(int lpRows);

    bool Idle(int v) const;
    bool Fits(const TableauState &s);
    bool Live(const TableauState &s, std::vector<int> &rows, std::vector<int> &columns) const;
    void Compact(const TableauState &from, TableauState &to, const std::vector<int> &rows,
                 const std::vector<int> &columns) const;

    // Variables: the m_n columns, then the m_m activities (each covering
    // row's, then the count row's). A tableau holds m_m x m_n at most.
    int m_m = 0, m_n = 0, m_rows = 0;
    bool m_counted = false;
    long m_misfits = 0;
    // Tableaux no node holds any more, kept for the next copy: a fresh one of
    // this size would come from the system, page by page, each time.
    struct Spares {
        std::vector<std::unique_ptr<TableauState>> free;
    };
    // A copy of `from` with only the rows and columns Live left.
    std::shared_ptr<TableauState> Copy(const TableauState &from);
    std::shared_ptr<Spares> m_spares = std::make_shared<Spares>();
    std::vector<std::vector<int>> m_columnRows;   // the table, to check a claim of infeasibility on
    std::vector<int> m_rowSize;                   // each row's number of columns
    std::shared_ptr<TableauState> m_s;
    std::vector<double> m_value;                  // the basic variables' values
    std::vector<double> m_lower, m_upper, m_cost; // by variable: columns, then rows' activities
    std::vector<double> m_perturbed;              // the costs the steps price by
    std::vector<double> m_pivotRow, m_pivotColumn;
    std::vector<double> m_score, m_ratio, m_size; // the pricing scans' figures, by row and by column
    // The bounds of each tableau row's basic variable, and whether each
    // nonbasic one can move, kept by position through the pivots of a solve
    // so that the scans read them in order.
    std::vector<double> m_basicLower, m_basicUpper;
    std::vector<uint8_t> m_movable;
    std::vector<int> m_rowNonzeros, m_liveRows, m_liveColumns;
    std::vector<uint8_t> m_held;                  // by variable: in the tableau, basic or not
    std::vector<double> m_values, m_rowDuals;
    double m_countDual = 0;
};

} // namespace quintora
