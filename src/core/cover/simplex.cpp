#include "simplex.h"

#include "../hot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
// A row out of the node: its activity, a sum of columns in [0, 1], is never
// below 0, so this lower bound never holds it; at an optimum its activity is
// basic and its dual 0.
constexpr double kRowOut = -1.0;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

void Resize(TableauState &s, size_t m, size_t n)
{
    s.tableau.resize(m * n);
    s.reduced.resize(n);
    s.weight.resize(m);
    s.basicVar.resize(m);
    s.nonbasicVar.resize(n);
    s.atUpper.resize(n);
}

} // namespace

void DenseDualSimplex::Load(const CoveringLp &lp)
{
    const int columns = static_cast<int>(lp.columnRows.size());
    m_counted = lp.count > 0;
    m_rows = lp.rows;
    m_m = lp.rows + (m_counted ? 1 : 0);
    m_n = columns;
    const int variables = m_n + m_m;
    // Variables: the columns; then each row's activity, the sum of its
    // columns, which starts basic.
    m_lower.assign(variables, 0.0);
    m_upper.assign(variables, kInfinity);
    m_cost.assign(variables, 0.0);
    m_perturbed.assign(variables, 0.0);
    for (int j = 0; j < m_n; ++j) {
        m_cost[j] = lp.cost[j];
        m_perturbed[j] = lp.cost[j] * (1 + kPerturbation * double((j * 2654435761u) % 1024) / 1024);
    }
    m_columnRows = lp.columnRows;
    m_rowSize.assign(lp.rows, 0);
    for (const std::vector<int> &in : lp.columnRows)
        for (int r : in)
            ++m_rowSize[r];
    m_value.resize(m_m);
    m_pivotRow.resize(m_n);
    m_pivotColumn.resize(m_m);
    m_score.resize(m_m);
    m_ratio.resize(m_n);
    m_size.resize(m_n);
    m_basicLower.resize(m_m);
    m_basicUpper.resize(m_m);
    m_movable.resize(m_n);
    m_held.resize(variables);
    Reload();
}

void DenseDualSimplex::Reload()
{
    m_s = std::make_shared<TableauState>();
    TableauState &s = *m_s;
    s.tableau.assign(size_t(m_m) * m_n, 0.0);
    s.reduced.assign(m_perturbed.begin(), m_perturbed.begin() + m_n);
    s.weight.assign(m_m, 1.0);
    s.basicVar.resize(m_m);
    s.nonbasicVar.resize(m_n);
    s.atUpper.assign(m_n, 0);
    for (int i = 0; i < m_m; ++i)
        s.basicVar[i] = m_n + i;
    for (int j = 0; j < m_n; ++j) {
        s.nonbasicVar[j] = j;
        for (int r : m_columnRows[j])
            s.tableau[size_t(r) * m_n + j] = -1.0;
        if (m_counted)
            s.tableau[size_t(m_m - 1) * m_n + j] = -1.0;
    }
}

DenseDualSimplex::Status DenseDualSimplex::Solve(const CoveringLp &lp)
{
    Load(lp);
    return Solve(std::vector<uint8_t>(m_n, 1), std::vector<uint8_t>(m_rows, 1), lp.count, kInfinity);
}

// Under the present bounds: a column shut, or the activity of a covering
// row out of the node.
bool DenseDualSimplex::Idle(int v) const
{
    return v < m_n ? m_upper[v] == 0 : v - m_n < m_rows && m_lower[v] == kRowOut;
}

// Whether every variable the tableau dropped is still Idle.
bool DenseDualSimplex::Fits(const TableauState &s)
{
    std::fill(m_held.begin(), m_held.end(), 0);
    for (int v : s.basicVar)
        m_held[v] = 1;
    for (int v : s.nonbasicVar)
        m_held[v] = 1;
    for (int v = 0; v < m_n + m_m; ++v)
        if (!m_held[v] && !Idle(v))
            return false;
    return true;
}

// The tableau rows and columns the solve can need under the new bounds;
// false when some can be dropped.
bool DenseDualSimplex::Live(const TableauState &s, std::vector<int> &rows, std::vector<int> &columns) const
{
    rows.clear();
    columns.clear();
    for (int i = 0, m = int(s.basicVar.size()); i < m; ++i) {
        const int v = s.basicVar[i];
        if (v >= m_n && Idle(v))
            continue; // never below its bound, so it never leaves
        rows.push_back(i);
    }
    for (int j = 0, n = int(s.nonbasicVar.size()); j < n; ++j) {
        const int v = s.nonbasicVar[j];
        if (v < m_n && Idle(v))
            continue; // fixed at 0, so it never enters and adds nothing
        columns.push_back(j);
    }
    return rows.size() == s.basicVar.size() && columns.size() == s.nonbasicVar.size();
}

// `from`'s rows and columns that are listed, into `to`, which may be `from`:
// each entry then moves only towards the front.
void DenseDualSimplex::Compact(const TableauState &from, TableauState &to, const std::vector<int> &rows,
                               const std::vector<int> &columns) const
{
    const size_t n = from.nonbasicVar.size(), m2 = rows.size(), n2 = columns.size();
    const bool inPlace = &to == &from;
    if (!inPlace)
        Resize(to, m2, n2);
    for (size_t i = 0; i < m2; ++i) {
        const double *src = &from.tableau[size_t(rows[i]) * n];
        double *dst = &to.tableau[i * n2];
        if (n2 == n) {
            if (dst != src)
                std::memmove(dst, src, n * sizeof(double));
        } else {
            for (size_t j = 0; j < n2; ++j)
                dst[j] = src[columns[j]];
        }
        to.weight[i] = from.weight[rows[i]];
        to.basicVar[i] = from.basicVar[rows[i]];
    }
    for (size_t j = 0; j < n2; ++j) {
        to.reduced[j] = from.reduced[columns[j]];
        to.nonbasicVar[j] = from.nonbasicVar[columns[j]];
        to.atUpper[j] = from.atUpper[columns[j]];
    }
    if (inPlace)
        Resize(to, m2, n2);
}

std::shared_ptr<TableauState> DenseDualSimplex::Copy(const TableauState &from)
{
    std::unique_ptr<TableauState> state;
    if (m_spares->free.empty()) {
        state = std::make_unique<TableauState>();
    } else {
        state = std::move(m_spares->free.back());
        m_spares->free.pop_back();
    }
    Compact(from, *state, m_liveRows, m_liveColumns); // into the spare's own storage
    // Back to the spares when the last holder lets go; the spares outlive
    // the solver while any node holds one of its tableaux.
    return {state.release(), [spares = m_spares](TableauState *done) {
                spares->free.emplace_back(done);
            }};
}

void DenseDualSimplex::Restore(const std::shared_ptr<const TableauState> &state)
{
    // Held elsewhere too, so never changed in place (Solve copies first).
    if (state)
        m_s = std::const_pointer_cast<TableauState>(state);
}

double DenseDualSimplex::NonbasicValue(int j) const
{
    const int v = m_s->nonbasicVar[j];
    return m_s->atUpper[j] ? m_upper[v] : m_lower[v];
}

// Dropped variables add nothing: a basic activity costs 0, a shut column is 0.
double DenseDualSimplex::Objective() const
{
    double z = 0;
    for (int i = 0, m = int(m_s->basicVar.size()); i < m; ++i)
        z += m_perturbed[m_s->basicVar[i]] * m_value[i];
    for (int j = 0, n = int(m_s->nonbasicVar.size()); j < n; ++j)
        z += m_perturbed[m_s->nonbasicVar[j]] * NonbasicValue(j);
    return z;
}

// Row r, past one of its bounds, that no column can bring back: rebuilt
// from the table itself as a sum of its rows, it must show that no values
// within the bounds meet it, or rounding could drop a node that has covers.
bool DenseDualSimplex::ProvesInfeasible(int r) const
{
    const TableauState &s = *m_s;
    const int n = int(s.nonbasicVar.size());
    // The row's multiple of each original row: 1 for its own basic
    // activity, the tableau entry for a nonbasic one; a dropped activity is
    // basic.
    std::vector<double> y(m_m, 0.0);
    if (s.basicVar[r] >= m_n)
        y[s.basicVar[r] - m_n] = 1;
    for (int j = 0; j < n; ++j)
        if (s.nonbasicVar[j] >= m_n)
            y[s.nonbasicVar[j] - m_n] = s.tableau[size_t(r) * n + j];
    // sum_i y_i (a_i - sum_k A_ik x_k) = 0: the least and most its left side
    // can be within the bounds. An activity, a sum of its columns, lies
    // between 0 and their number whatever its own bounds say.
    double least = 0, most = 0;
    const auto range = [&](double g, double lower, double upper) {
        least += g * (g > 0 ? lower : upper);
        most += g * (g > 0 ? upper : lower);
    };
    for (int i = 0; i < m_m; ++i) {
        const int v = m_n + i;
        const double size = i < m_rows ? double(m_rowSize[i]) : double(m_n);
        if (y[i] != 0)
            range(y[i], std::max(m_lower[v], 0.0), std::min(m_upper[v], size));
    }
    for (int k = 0; k < m_n; ++k) {
        double g = m_counted ? -y[m_m - 1] : 0.0;
        for (int i : m_columnRows[k])
            g -= y[i];
        if (g != 0)
            range(g, m_lower[k], m_upper[k]);
    }
    constexpr double kMargin = 1e-6;
    return least > kMargin || most < -kMargin;
}

DenseDualSimplex::Status DenseDualSimplex::Solve(const std::vector<uint8_t> &open, const std::vector<uint8_t> &rowIn,
                                                 int count, double limit)
{
    for (int j = 0; j < m_n; ++j)
        m_upper[j] = open[j] ? 1.0 : 0.0;
    for (int i = 0; i < m_rows; ++i)
        m_lower[m_n + i] = rowIn[i] ? 1.0 : kRowOut;
    if (m_counted)
        m_lower[m_n + m_rows] = m_upper[m_n + m_rows] = count;
    if (!Fits(*m_s)) {
        ++m_misfits;
        Reload();
    }
    // The new bounds keep the tableau dual feasible once each nonbasic
    // column rests at the bound its reduced cost favours; a row's activity
    // rests at its lower bound, where it left the basis.
    const bool whole = Live(*m_s, m_liveRows, m_liveColumns);
    if (m_s.use_count() > 1) // a node still holds this tableau
        m_s = Copy(*m_s);
    else if (!whole)
        Compact(*m_s, *m_s, m_liveRows, m_liveColumns);
    TableauState &s = *m_s;
    const int m = int(s.basicVar.size()), n = int(s.nonbasicVar.size());
    for (int j = 0; j < n; ++j) {
        const int v = s.nonbasicVar[j];
        s.atUpper[j] = v < m_n && m_upper[v] > m_lower[v] && s.reduced[j] < 0;
    }
    for (int i = 0; i < m; ++i) {
        m_basicLower[i] = m_lower[s.basicVar[i]];
        m_basicUpper[i] = m_upper[s.basicVar[i]];
    }
    for (int j = 0; j < n; ++j)
        m_movable[j] = m_lower[s.nonbasicVar[j]] != m_upper[s.nonbasicVar[j]];
    std::fill(m_value.begin(), m_value.end(), 0.0);
    // x_B = -T x_N: only the nonbasic variables away from 0 count.
    for (int j = 0; j < n; ++j) {
        const double x = NonbasicValue(j);
        if (x != 0)
            for (int i = 0; i < m; ++i)
                m_value[i] -= s.tableau[size_t(i) * n + j] * x;
    }
    const Status status = Iterate(limit);
    if (status == Status::Optimal || status == Status::AboveLimit)
        Results(m_rows);
    return status;
}

DenseDualSimplex::Status DenseDualSimplex::Iterate(double limit)
{
    TableauState &s = *m_s;
    const int n = int(s.nonbasicVar.size());
    long steps = 0;
    const long mostSteps = kStepsPerVariable * (m_n + m_m);
    // The objective of a dual feasible basis bounds the optimum from below;
    // each step raises it by its dual step times the leaving infeasibility.
    double z = limit < kInfinity ? Objective() : 0;
    for (;;) {
        if (z > limit)
            return Status::AboveLimit;
        const int r = LeavingRow();
        if (r < 0)
            return Status::Optimal;
        if (++steps > mostSteps)
            return Status::StepLimit;
        const bool below = m_value[r] < m_lower[s.basicVar[r]];
        double ratio = 0;
        const int k = EnteringColumn(r, below, ratio);
        if (k < 0) // infeasible, unless rounding says so: then the caller starts again
            return ProvesInfeasible(r) ? Status::Infeasible : Status::StepLimit;
        const int leaving = s.basicVar[r];
        const double bound = below ? m_lower[leaving] : m_upper[leaving];
        z += ratio * std::fabs(m_value[r] - bound);
        Pivot(r, k, (m_value[r] - bound) / s.tableau[size_t(r) * n + k]);
        s.atUpper[k] = !below;
    }
}

// The leaving row: the largest infeasibility for its weight; -1 when every
// basic value is within its bounds. Scored for every row first, without
// branches, which the compiler turns into vector instructions; a feasible
// row scores 0 (the weights are at least 1).
QUINTORA_HOT int DenseDualSimplex::LeavingRow()
{
    const TableauState &s = *m_s;
    const int m = int(s.basicVar.size());
    const double *lower = m_basicLower.data(), *upper = m_basicUpper.data(), *value = m_value.data();
    const double *weight = s.weight.data();
    double *score = m_score.data();
    for (int i = 0; i < m; ++i) {
        // Both differences are worked out, so that the choice between them is
        // a select rather than a branch.
        const double x = value[i], short_ = lower[i] - x, over = x - upper[i];
        const double off = x < lower[i] - kPrimalTolerance ? short_ : x > upper[i] + kPrimalTolerance ? over : 0.0;
        score[i] = off * off / weight[i];
    }
    int r = -1;
    double best = 0;
    for (int i = 0; i < m; ++i) {
        if (score[i] > best) {
            best = score[i];
            r = i;
        }
    }
    return r;
}

// The entering column: the one whose reduced cost reaches 0 first as the
// leaving variable moves to its bound, the larger pivot among near ties;
// -1 when none can. The ratios are worked out for every column first, a
// column that cannot enter getting an infinite one, which never wins.
QUINTORA_HOT int DenseDualSimplex::EnteringColumn(int r, bool below, double &ratio)
{
    const TableauState &s = *m_s;
    const int n = int(s.nonbasicVar.size());
    const double *row = &s.tableau[size_t(r) * n];
    const uint8_t *atUpper = s.atUpper.data(), *movable = m_movable.data();
    const double *reduced = s.reduced.data();
    double *ratios = m_ratio.data(), *sizes = m_size.data();
    for (int j = 0; j < n; ++j) {
        const double t = row[j], size = std::fabs(t);
        // Below its lower bound, the leaving value must rise: a column at
        // its lower bound that raises it (t < 0), or one at its upper bound
        // that raises it as it falls (t > 0); above, the reverse. A fixed
        // column never enters. Bitwise, and the ratio worked out whatever
        // it is, so that the loop has no branches.
        const bool lowering = below == bool(atUpper[j]);
        const bool wrongWay = (lowering & (t < 0)) | (!lowering & (t > 0));
        const bool can = (size > kPivotTolerance) & bool(movable[j]) & !wrongWay;
        const double q = std::fabs(reduced[j]) / size;
        ratios[j] = can ? q : kInfinity;
        sizes[j] = can ? size : 0.0;
    }
    int k = -1;
    ratio = kInfinity;
    double size = 0;
    for (int j = 0; j < n; ++j) {
        const double q = ratios[j];
        if (q < ratio - 1e-12 || (q <= ratio + 1e-12 && sizes[j] > size)) {
            k = j;
            ratio = q;
            size = sizes[j];
        }
    }
    return k;
}

// The values, and the duals again from the true costs: a nonbasic
// variable's reduced cost is its cost less the basic costs along its
// tableau column.
void DenseDualSimplex::Results(int lpRows)
{
    const TableauState &s = *m_s;
    const int m = int(s.basicVar.size()), n = int(s.nonbasicVar.size());
    m_values.assign(m_n, 0.0); // a dropped column is shut
    m_rowDuals.assign(lpRows, 0.0);
    m_countDual = 0;
    for (int i = 0; i < m; ++i) {
        const int v = s.basicVar[i];
        if (v < m_n)
            m_values[v] = std::clamp(m_value[i], 0.0, 1.0);
    }
    for (int j = 0; j < n; ++j) {
        const int v = s.nonbasicVar[j];
        if (v < m_n) {
            m_values[v] = NonbasicValue(j);
            continue;
        }
        double d = m_cost[v];
        for (int i = 0; i < m; ++i)
            d -= m_cost[s.basicVar[i]] * s.tableau[size_t(i) * n + j];
        if (v - m_n < lpRows)
            m_rowDuals[v - m_n] = std::max(0.0, d);
        else
            m_countDual = d;
    }
}

// Most of a solve: the tableau update, vectorised where the processor can.
QUINTORA_HOT void DenseDualSimplex::Pivot(int r, int k, double theta)
{
    TableauState &s = *m_s;
    const int m = int(s.basicVar.size()), n = int(s.nonbasicVar.size());
    double *row = &s.tableau[size_t(r) * n];
    const double pivot = row[k];
    const double inverse = 1 / pivot;
    // The entering variable moves by theta, the basic values with it.
    const double entering = NonbasicValue(k);
    for (int i = 0; i < m; ++i) {
        m_pivotColumn[i] = s.tableau[size_t(i) * n + k];
        m_value[i] -= m_pivotColumn[i] * theta;
    }
    m_value[r] = entering + theta;
    // The pivot row, scaled, and its nonzero entries, which early on are few.
    m_rowNonzeros.clear();
    for (int j = 0; j < n; ++j) {
        m_pivotRow[j] = row[j] * inverse;
        if (m_pivotRow[j] != 0 && j != k)
            m_rowNonzeros.push_back(j);
    }
    m_pivotRow[k] = inverse;
    const bool sparse = m_rowNonzeros.size() * 3 < size_t(n);
    for (int i = 0; i < m; ++i) {
        const double f = m_pivotColumn[i];
        if (i == r || f == 0)
            continue;
        double *t = &s.tableau[size_t(i) * n];
        if (sparse) {
            for (int j : m_rowNonzeros)
                t[j] -= f * m_pivotRow[j];
        } else {
            for (int j = 0; j < n; ++j)
                t[j] -= f * m_pivotRow[j];
        }
        t[k] = -f * inverse;
    }
    std::copy(m_pivotRow.begin(), m_pivotRow.begin() + n, row);
    const double dk = s.reduced[k];
    for (int j : m_rowNonzeros)
        s.reduced[j] -= dk * m_pivotRow[j];
    s.reduced[k] = -dk * inverse;
    // Dual Devex weights: a reference framework that the pivot stretches.
    const double wr = s.weight[r];
    for (int i = 0; i < m; ++i) {
        if (i == r)
            continue;
        const double q = m_pivotColumn[i] * inverse;
        s.weight[i] = std::max(s.weight[i], q * q * wr);
    }
    s.weight[r] = std::max(wr * inverse * inverse, 1.0);
    std::swap(s.basicVar[r], s.nonbasicVar[k]);
    m_basicLower[r] = m_lower[s.basicVar[r]];
    m_basicUpper[r] = m_upper[s.basicVar[r]];
    m_movable[k] = m_lower[s.nonbasicVar[k]] != m_upper[s.nonbasicVar[k]];
}

} // namespace quintora
