#include "simplex.h"

#include "../hot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quintora {

namespace {

constexpr double kPrimalTolerance = 1e-9; // a basic value this far past its bound is within it
constexpr double kPivotTolerance = 1e-9;  // smaller tableau entries are taken as zero
// Costs are perturbed by up to this share, each column by its own amount,
// so that the many ties of a covering table cannot make the steps cycle;
// the duals are then worked out again from the true costs.
constexpr double kPerturbation = 1e-7;
// Where a sound solve takes a few hundred steps, this many end it.
constexpr long kStepsPerVariable = 50;

} // namespace

DenseDualSimplex::Status DenseDualSimplex::Solve(const CoveringLp &lp)
{
    const int columns = static_cast<int>(lp.columnRows.size());
    const bool counted = lp.count > 0;
    m_m = lp.rows + (counted ? 1 : 0);
    m_n = columns;
    const int variables = m_n + m_m;
    // Variables: the columns, in [0, 1]; each row's surplus over 1, in
    // [0, inf); the count row's, fixed at 0. The surpluses start basic.
    m_lower.assign(variables, 0.0);
    m_upper.assign(variables, std::numeric_limits<double>::infinity());
    m_cost.assign(variables, 0.0);
    for (int j = 0; j < m_n; ++j) {
        m_upper[j] = 1.0;
        m_cost[j] = lp.cost[j];
    }
    if (counted)
        m_upper[variables - 1] = 0.0;
    m_tableau.assign(size_t(m_m) * m_n, 0.0);
    m_value.assign(m_m, -1.0);
    if (counted)
        m_value[m_m - 1] = -lp.count;
    m_reduced.resize(m_n);
    m_weight.assign(m_m, 1.0);
    m_basicVar.resize(m_m);
    m_nonbasicVar.resize(m_n);
    m_nonbasicAtUpper.assign(m_n, 0);
    for (int i = 0; i < m_m; ++i)
        m_basicVar[i] = m_n + i;
    for (int j = 0; j < m_n; ++j) {
        m_nonbasicVar[j] = j;
        m_reduced[j] = lp.cost[j] * (1 + kPerturbation * double((j * 2654435761u) % 1024) / 1024);
        for (int r : lp.columnRows[j])
            m_tableau[size_t(r) * m_n + j] = -1.0;
        if (counted)
            m_tableau[size_t(m_m - 1) * m_n + j] = -1.0;
    }
    m_pivotRow.resize(m_n);
    m_pivotColumn.resize(m_m);
    m_steps = 0;
    const long mostSteps = kStepsPerVariable * variables;
    for (;;) {
        // The leaving row: the largest infeasibility for its weight.
        int r = -1;
        double best = 0;
        bool below = false;
        for (int i = 0; i < m_m; ++i) {
            const int v = m_basicVar[i];
            double off = 0;
            if (m_value[i] < m_lower[v] - kPrimalTolerance)
                off = m_lower[v] - m_value[i];
            else if (m_value[i] > m_upper[v] + kPrimalTolerance)
                off = m_value[i] - m_upper[v];
            else
                continue;
            const double score = off * off / m_weight[i];
            if (score > best) {
                best = score;
                r = i;
                below = m_value[i] < m_lower[v];
            }
        }
        if (r < 0)
            break;
        if (++m_steps > mostSteps)
            return Status::StepLimit;
        // The entering column: the one whose reduced cost reaches 0 first as
        // the leaving variable moves to its bound.
        const double *row = &m_tableau[size_t(r) * m_n];
        int k = -1;
        double ratio = 0, size = 0;
        for (int j = 0; j < m_n; ++j) {
            const double t = row[j];
            if (std::fabs(t) <= kPivotTolerance)
                continue;
            const int v = m_nonbasicVar[j];
            if (m_lower[v] == m_upper[v])
                continue; // fixed: never enters
            const bool up = m_nonbasicAtUpper[j];
            // Below its lower bound, the leaving value must rise: a column at
            // its lower bound that raises it (t < 0), or one at its upper
            // bound that raises it as it falls (t > 0); above, the reverse.
            if (below ? (up ? t < 0 : t > 0) : (up ? t > 0 : t < 0))
                continue;
            const double q = std::fabs(m_reduced[j]) / std::fabs(t);
            if (k < 0 || q < ratio - 1e-12 || (q <= ratio + 1e-12 && std::fabs(t) > size)) {
                k = j;
                ratio = q;
                size = std::fabs(t);
            }
        }
        if (k < 0)
            return Status::Infeasible;
        const int leaving = m_basicVar[r];
        const double bound = below ? m_lower[leaving] : m_upper[leaving];
        Pivot(r, k, (m_value[r] - bound) / row[k]);
        m_nonbasicAtUpper[k] = !below;
    }
    // The duals again from the true costs: a nonbasic variable's reduced
    // cost is its cost less the basic costs along its tableau column.
    m_values.assign(m_n, 0.0);
    m_rowDuals.assign(lp.rows, 0.0);
    m_countDual = 0;
    m_basic.assign(variables, 0);
    m_atUpper.assign(m_n, 0);
    for (int i = 0; i < m_m; ++i) {
        const int v = m_basicVar[i];
        m_basic[v] = 1;
        if (v < m_n)
            m_values[v] = std::clamp(m_value[i], 0.0, 1.0);
    }
    for (int j = 0; j < m_n; ++j) {
        const int v = m_nonbasicVar[j];
        if (v < m_n) {
            if (m_nonbasicAtUpper[j]) {
                m_values[v] = 1.0;
                m_atUpper[v] = 1;
            }
            continue;
        }
        double d = m_cost[v];
        for (int i = 0; i < m_m; ++i)
            d -= m_cost[m_basicVar[i]] * m_tableau[size_t(i) * m_n + j];
        if (v - m_n < lp.rows)
            m_rowDuals[v - m_n] = std::max(0.0, d);
        else
            m_countDual = d;
    }
    return Status::Optimal;
}

// Most of a solve: the tableau update, vectorised where the processor can.
QUINTORA_HOT void DenseDualSimplex::Pivot(int r, int k, double theta)
{
    double *row = &m_tableau[size_t(r) * m_n];
    const double pivot = row[k];
    const double inverse = 1 / pivot;
    // The entering variable moves by theta, the basic values with it.
    const double entering = m_nonbasicAtUpper[k] ? m_upper[m_nonbasicVar[k]] : m_lower[m_nonbasicVar[k]];
    for (int i = 0; i < m_m; ++i) {
        m_pivotColumn[i] = m_tableau[size_t(i) * m_n + k];
        m_value[i] -= m_pivotColumn[i] * theta;
    }
    m_value[r] = entering + theta;
    // The pivot row, scaled, and its nonzero entries, which early on are few.
    m_rowNonzeros.clear();
    for (int j = 0; j < m_n; ++j) {
        m_pivotRow[j] = row[j] * inverse;
        if (m_pivotRow[j] != 0 && j != k)
            m_rowNonzeros.push_back(j);
    }
    m_pivotRow[k] = inverse;
    const bool sparse = m_rowNonzeros.size() * 3 < size_t(m_n);
    for (int i = 0; i < m_m; ++i) {
        const double f = m_pivotColumn[i];
        if (i == r || f == 0)
            continue;
        double *t = &m_tableau[size_t(i) * m_n];
        if (sparse) {
            for (int j : m_rowNonzeros)
                t[j] -= f * m_pivotRow[j];
        } else {
            for (int j = 0; j < m_n; ++j)
                t[j] -= f * m_pivotRow[j];
        }
        t[k] = -f * inverse;
    }
    std::copy(m_pivotRow.begin(), m_pivotRow.end(), row);
    const double dk = m_reduced[k];
    for (int j : m_rowNonzeros)
        m_reduced[j] -= dk * m_pivotRow[j];
    m_reduced[k] = -dk * inverse;
    // Dual Devex weights: a reference framework that the pivot stretches.
    const double wr = m_weight[r];
    for (int i = 0; i < m_m; ++i) {
        if (i == r)
            continue;
        const double q = m_pivotColumn[i] * inverse;
        m_weight[i] = std::max(m_weight[i], q * q * wr);
    }
    m_weight[r] = std::max(wr * inverse * inverse, 1.0);
    std::swap(m_basicVar[r], m_nonbasicVar[k]);
}

} // namespace quintora
