#include "relaxation.h"

#include "simplex.h"

#include <CglGomory.hpp>
#include <ClpDualRowDantzig.hpp>
#include <ClpSimplex.hpp>
#include <OsiClpSolverInterface.hpp>
#include <OsiCuts.hpp>

#include <algorithm>

namespace quintora {

SparseColumns Sparse(const CoverProblem &problem, const RowSet &rows, const std::vector<int> &columns, bool countRow)
{
    std::array<int, kMaxRows> number{};
    int count = 0;
    rows.forEach([&](int r) { number[r] = count++; });
    SparseColumns m;
    for (int c : columns) {
        (problem.columns[c] & rows).forEach([&](int r) {
            m.index.push_back(number[r]);
            m.value.push_back(1.0);
        });
        if (countRow) {
            m.index.push_back(count);
            m.value.push_back(1.0);
        }
        m.starts.push_back(static_cast<int>(m.index.size()));
    }
    m.rows = count + (countRow ? 1 : 0);
    return m;
}

double CutBound(const CoverProblem &problem, const RowSet &rows, const std::vector<int> &columns, int rounds)
{
    const int n = static_cast<int>(columns.size());
    const SparseColumns m = Sparse(problem, rows, columns, false);
    std::vector<double> lower(n, 0.0), upper(n, 1.0), objective(n, 1.0);
    std::vector<double> rowLower(m.rows, 1.0), rowUpper(m.rows, COIN_DBL_MAX);
    OsiClpSolverInterface solver;
    solver.messageHandler()->setLogLevel(0);
    solver.loadProblem(n, m.rows, m.starts.data(), m.index.data(), m.value.data(), lower.data(), upper.data(),
                       objective.data(), rowLower.data(), rowUpper.data());
    for (int j = 0; j < n; ++j)
        solver.setInteger(j);
    solver.initialSolve();
    if (!solver.isProvenOptimal())
        return 0;
    double bound = solver.getObjValue();
    CglGomory gomory;
    for (int round = 0; round < rounds; ++round) {
        OsiCuts cuts;
        gomory.generateCuts(solver, cuts);
        if (cuts.sizeRowCuts() == 0)
            break;
        solver.applyCuts(cuts);
        solver.resolve();
        if (!solver.isProvenOptimal())
            break;
        // A round that leaves the whole floor where it was seldom has a
        // successor that lifts it.
        const double raised = solver.getObjValue();
        const bool lifted = Ceil(raised) > Ceil(bound);
        bound = std::max(bound, raised);
        if (!lifted)
            break;
    }
    return bound;
}

int DistinctFractions(const std::vector<double> &values)
{
    std::vector<double> fractions;
    for (double v : values)
        if (v > kWholeTolerance && v < 1 - kWholeTolerance)
            fractions.push_back(v);
    std::sort(fractions.begin(), fractions.end());
    int distinct = 0;
    for (size_t i = 0; i < fractions.size(); ++i)
        distinct += i == 0 || fractions[i] - fractions[i - 1] > kWholeTolerance;
    return distinct;
}

struct LinearRelaxation::Model {
    ClpSimplex model;
    std::vector<int> rowOf, rowIds, columnOf;
    int rows = 0;
    bool cardinality = false;
    bool infeasible = false, aboveLimit = false;
    bool dantzig = false; // pricing by the largest infeasibility, after the first solve
    double limit = kNoLimit; // the same value as Clp's COIN_DBL_MAX
    std::vector<double> columnUpper, upper, rowLower, values;
    // The dense solver in place of Clp, over the same rows and columns.
    bool dense = false;
    CoveringLp lp;
    DenseDualSimplex simplex;
    std::vector<uint8_t> open, rowIn;

    // Whether the node's rows and columns are all among the root's.
    bool Inside(const RowSet &nodeRows, const std::vector<int> &columns) const;
    // Sets the bounds that differ from the last solve's: each set tells the
    // model what changed. False when the node is not Inside.
    bool SetBounds(const RowSet &nodeRows, const std::vector<int> &columns, int count);
    bool SolveDense(const RowSet &nodeRows, const std::vector<int> &columns, int count, Multipliers &u,
                    double &lambda, RelaxationStart &basis, double limit);
};

LinearRelaxation::LinearRelaxation(const CoverProblem &p, const RowSet &rows, const std::vector<int> &columns,
                                   const std::vector<double> &weight, bool cardinality, bool dense)
    : m(std::make_unique<Model>())
{
    m->rowOf.assign(kMaxRows, -1);
    m->columnOf.assign(p.columns.size(), -1);
    m->cardinality = cardinality;
    const int n = static_cast<int>(columns.size());
    rows.forEach([&](int r) { // numbered as Sparse numbers them
        m->rowOf[r] = m->rows++;
        m->rowIds.push_back(r);
    });
    std::vector<double> objective;
    for (int j = 0; j < n; ++j) {
        m->columnOf[columns[j]] = j;
        objective.push_back(weight[columns[j]]);
    }
    if (dense) {
        m->dense = true;
        m->lp.rows = m->rows;
        for (int j = 0; j < n; ++j) {
            std::vector<int> &in = m->lp.columnRows.emplace_back();
            (p.columns[columns[j]] & rows).forEach([&](int r) { in.push_back(m->rowOf[r]); });
        }
        m->lp.cost = objective;
        m->lp.count = cardinality ? 1 : 0; // a count row; each solve sets the count
        m->simplex.Load(m->lp);
        return;
    }
    const SparseColumns s = Sparse(p, rows, columns, cardinality);
    m->columnUpper.assign(n, 0.0);
    m->rowLower.assign(s.rows, 0.0);
    std::vector<double> lower(n, 0.0), rowUpper(s.rows, COIN_DBL_MAX);
    m->model.setLogLevel(0);
    m->model.scaling(0); // every coefficient is 1
    m->model.loadProblem(n, s.rows, s.starts.data(), s.index.data(), s.value.data(), lower.data(),
                         m->columnUpper.data(), objective.data(), m->rowLower.data(), rowUpper.data());
    m->model.setPersistenceFlag(1); // arrays grown, never freed between solves
}

LinearRelaxation::~LinearRelaxation() = default;

bool LinearRelaxation::Infeasible() const { return m->infeasible; }
bool LinearRelaxation::AboveLimit() const { return m->aboveLimit; }
const std::vector<double> &LinearRelaxation::Values() const { return m->values; }

bool LinearRelaxation::Model::Inside(const RowSet &nodeRows, const std::vector<int> &columns) const
{
    bool inside = std::all_of(columns.begin(), columns.end(), [&](int c) { return columnOf[c] >= 0; });
    nodeRows.forEach([&](int r) { inside = inside && rowOf[r] >= 0; });
    return inside;
}

bool LinearRelaxation::Model::SetBounds(const RowSet &nodeRows, const std::vector<int> &columns, int count)
{
    if (!Inside(nodeRows, columns))
        return false;
    upper.assign(columnUpper.size(), 0.0);
    for (int c : columns)
        upper[columnOf[c]] = 1.0;
    for (size_t j = 0; j < upper.size(); ++j)
        if (upper[j] != columnUpper[j])
            model.setColumnUpper(static_cast<int>(j), columnUpper[j] = upper[j]);
    for (int i = 0; i < rows; ++i) {
        const double lower = nodeRows.test(rowIds[i]) ? 1.0 : 0.0;
        if (lower != rowLower[i])
            model.setRowLower(i, rowLower[i] = lower);
    }
    if (cardinality && rowLower[rows] != count) {
        model.setRowLower(rows, rowLower[rows] = count);
        model.setRowUpper(rows, count);
    }
    return true;
}

bool LinearRelaxation::Solve(const RowSet &rows, const std::vector<int> &columns, int count, Multipliers &u,
                             double &lambda, RelaxationStart &start, double limit)
{
    m->infeasible = false;
    m->aboveLimit = false;
    if (m->dense)
        return m->SolveDense(rows, columns, count, u, lambda, start, limit);
    if (!m->SetBounds(rows, columns, count))
        return false;
    ClpSimplex &model = m->model;
    const size_t size = m->columnUpper.size() + m->rowLower.size();
    std::vector<uint8_t> &basis = start.status;
    if (basis.size() == size && !std::equal(basis.begin(), basis.end(), model.statusArray())) {
        model.copyinStatus(basis.data());
        model.setWhatsChanged(model.whatsChanged() & ~512); // the factorization is stale
    }
    if (limit != m->limit)
        model.setDualObjectiveLimit(m->limit = limit);
    // Keep the work areas and the factorization, and use them next time.
    model.dual(0, 7);
    // The first solve starts cold, where steepest edge pricing saves many
    // steps. The later ones start from a parent's basis, a few dozen steps
    // from their optimum: there the plain largest infeasibility rule takes
    // about as many steps, each cheaper, without the second solve with the
    // basis that keeping the edge weights costs a step.
    if (!m->dantzig) {
        m->dantzig = true;
        ClpDualRowDantzig rule;
        model.setDualRowPivotAlgorithm(rule);
    }
    // Both show as primal infeasible; the secondary status tells them apart.
    m->aboveLimit = model.problemStatus() == 1 && model.secondaryStatus() == 1;
    m->infeasible = model.problemStatus() == 1 && model.secondaryStatus() == 0;
    const bool optimal = model.isProvenOptimal();
    if (optimal || m->aboveLimit) {
        const double *dual = model.dualRowSolution();
        rows.forEach([&](int r) { u[r] = std::max(0.0, dual[m->rowOf[r]]); });
        lambda = m->cardinality ? -dual[m->rows] : 0.0;
    }
    if (!optimal)
        return false;
    const unsigned char *status = model.statusArray();
    basis.assign(status, status + size);
    const double *primal = model.primalColumnSolution();
    m->values.resize(columns.size());
    for (size_t j = 0; j < columns.size(); ++j)
        m->values[j] = primal[m->columnOf[columns[j]]];
    return true;
}

bool LinearRelaxation::Model::SolveDense(const RowSet &nodeRows, const std::vector<int> &columns, int count,
                                         Multipliers &u, double &lambda, RelaxationStart &start, double limit)
{
    if (!Inside(nodeRows, columns))
        return false;
    open.assign(lp.columnRows.size(), 0);
    for (int c : columns)
        open[columnOf[c]] = 1;
    rowIn.assign(rows, 0);
    nodeRows.forEach([&](int r) { rowIn[rowOf[r]] = 1; });
    simplex.Restore(start.tableau);
    DenseDualSimplex::Status status = simplex.Solve(open, rowIn, count, limit);
    if (status == DenseDualSimplex::Status::StepLimit) {
        // Where a long line of warm solves went astray, once more from the
        // slack basis, where rounding has not built up.
        simplex.Load(lp);
        status = simplex.Solve(open, rowIn, count, limit);
    }
    infeasible = status == DenseDualSimplex::Status::Infeasible;
    aboveLimit = status == DenseDualSimplex::Status::AboveLimit;
    const bool optimal = status == DenseDualSimplex::Status::Optimal;
    if (optimal || aboveLimit) {
        nodeRows.forEach([&](int r) { u[r] = simplex.RowDuals()[rowOf[r]]; });
        lambda = cardinality ? -simplex.CountDual() : 0.0;
    }
    if (!optimal)
        return false;
    start.tableau = simplex.Save();
    values.resize(columns.size());
    for (size_t j = 0; j < columns.size(); ++j)
        values[j] = simplex.Values()[columnOf[columns[j]]];
    return true;
}

} // namespace quintora
