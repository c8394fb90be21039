// A small covering relaxation solved cold by the dual simplex on a dense
// tableau: the column count's relaxation at a phase's root. Clp takes
// about 12 microseconds a step on these tables of a few hundred rows, most of
// it in the bookkeeping of a solver built for large sparse ones; a dense
// tableau of this size stays in the cache and takes a few. The optimal basis
// found is handed to Clp (relaxation.cpp), which keeps the warm solves below.
#pragma once

#include <cstdint>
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

class DenseDualSimplex {
public:
    enum class Status { Optimal, Infeasible, StepLimit };

    Status Solve(const CoveringLp &lp);

    // After an optimum: each column's value, each row's dual (never
    // negative), and the dual of the count row (0 without one).
    const std::vector<double> &Values() const { return m_values; }
    const std::vector<double> &RowDuals() const { return m_rowDuals; }
    double CountDual() const { return m_countDual; }
    // Which variables the optimal basis holds: the columns, then the rows'
    // surplus variables, then the count row's.
    const std::vector<uint8_t> &Basic() const { return m_basic; }
    // Which nonbasic columns rest at their upper bound.
    const std::vector<uint8_t> &AtUpper() const { return m_atUpper; }
    long Steps() const { return m_steps; }

private:
    void Pivot(int r, int k, double theta);

    int m_m = 0, m_n = 0;          // tableau rows (basic variables) and columns (nonbasic)
    std::vector<double> m_tableau; // x_B + T x_N = b, row by row, m x n
    std::vector<double> m_value;   // the basic variables' values
    std::vector<double> m_reduced; // the nonbasic variables' reduced costs
    std::vector<double> m_weight;  // the rows' pricing weights (dual Devex)
    std::vector<int> m_basicVar, m_nonbasicVar;
    std::vector<double> m_lower, m_upper, m_cost; // by variable
    std::vector<uint8_t> m_nonbasicAtUpper;       // by nonbasic position
    std::vector<double> m_pivotRow, m_pivotColumn;
    std::vector<int> m_rowNonzeros;
    std::vector<double> m_values, m_rowDuals;
    std::vector<uint8_t> m_basic, m_atUpper;
    double m_countDual = 0;
    long m_steps = 0;
};

} // namespace quintora
