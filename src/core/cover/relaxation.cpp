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
    bool denseFirst = false; // the first solve's basis from DenseDualSimplex
    std::vector<double> objective;
    double limit = kNoLimit; // the same value as Clp's COIN_DBL_MAX
    std::vector<double> columnUpper, upper, rowLower, values;

    // Sets the bounds that differ from the last solve's: each set tells the
    // model what changed. False when the node's rows or columns are not the
    // root's.
    bool SetBounds(const RowSet &nodeRows, const std::vector<int> &columns, int count);
    // Solves the node cold on a dense tableau and gives the model its
    // optimal basis; false where that found none (the model then solves it
    // alone).
    bool DenseBasis(const CoverProblem &p, const RowSet &nodeRows, const std::vector<int> &columns, int count);
};

LinearRelaxation::LinearRelaxation(const CoverProblem &p, const RowSet &rows, const std::vector<int> &columns,
                                   const std::vector<double> &weight, bool cardinality, bool denseFirst)
    : m(std::make_unique<Model>()), m_problem(p)
{
    m->denseFirst = denseFirst;
    m->rowOf.assign(kMaxRows, -1);
    m->columnOf.assign(p.columns.size(), -1);
    m->cardinality = cardinality;
    const int n = static_cast<int>(columns.size());
    rows.forEach([&](int r) { // numbered as Sparse numbers them
        m->rowOf[r] = m->rows++;
        m->rowIds.push_back(r);
    });
    std::vector<double> &objective = m->objective;
    for (int j = 0; j < n; ++j) {
        m->columnOf[columns[j]] = j;
        objective.push_back(weight[columns[j]]);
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

bool LinearRelaxation::Model::SetBounds(const RowSet &nodeRows, const std::vector<int> &columns, int count)
{
    upper.assign(columnUpper.size(), 0.0);
    for (int c : columns) {
        if (columnOf[c] < 0)
            return false;
        upper[columnOf[c]] = 1.0;
    }
    bool inside = true;
    nodeRows.forEach([&](int r) { inside = inside && rowOf[r] >= 0; });
    if (!inside)
        return false;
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
                             double &lambda, std::vector<uint8_t> &basis, double limit)
{
    m->infeasible = false;
    m->aboveLimit = false;
    if (!m->SetBounds(rows, columns, count))
        return false;
    ClpSimplex &model = m->model;
    const size_t size = m->columnUpper.size() + m->rowLower.size();
    if (basis.size() == size && !std::equal(basis.begin(), basis.end(), model.statusArray())) {
        model.copyinStatus(basis.data());
        model.setWhatsChanged(model.whatsChanged() & ~512); // the factorization is stale
    }
    if (m->denseFirst) { // only ever the model's first solve
        m->denseFirst = false;
        if (basis.size() != size)
            m->DenseBasis(m_problem, rows, columns, count);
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

bool LinearRelaxation::Model::DenseBasis(const CoverProblem &p, const RowSet &nodeRows,
                                         const std::vector<int> &columns, int count)
{
    std::array<int, kMaxRows> number{};
    CoveringLp lp;
    nodeRows.forEach([&](int r) { number[r] = lp.rows++; });
    for (int c : columns) {
        std::vector<int> &in = lp.columnRows.emplace_back();
        (p.columns[c] & nodeRows).forEach([&](int r) { in.push_back(number[r]); });
        lp.cost.push_back(objective[columnOf[c]]);
    }
    lp.count = cardinality ? count : 0;
    DenseDualSimplex dense;
    if (dense.Solve(lp) != DenseDualSimplex::Status::Optimal)
        return false;
    // Clp's status codes: the columns, then the rows, whose activity rests
    // at its lower bound where the surplus is nonbasic. The root's columns
    // and rows outside the node are held at 0, and their rows are basic.
    const auto basic = static_cast<unsigned char>(ClpSimplex::basic);
    const auto atLower = static_cast<unsigned char>(ClpSimplex::atLowerBound);
    const auto atUpper = static_cast<unsigned char>(ClpSimplex::atUpperBound);
    const int n = static_cast<int>(columnUpper.size());
    std::vector<unsigned char> status(n + rowLower.size(), atLower);
    for (int i = 0; i < this->rows; ++i)
        status[n + i] = basic;
    const std::vector<uint8_t> &inBasis = dense.Basic();
    for (size_t j = 0; j < columns.size(); ++j) {
        const int at = columnOf[columns[j]];
        status[at] = inBasis[j] ? basic : dense.AtUpper()[j] ? atUpper : atLower;
    }
    const int surplus = static_cast<int>(columns.size());
    nodeRows.forEach([&](int r) { status[n + rowOf[r]] = inBasis[surplus + number[r]] ? basic : atLower; });
    if (cardinality)
        status[n + this->rows] = lp.count > 0 && !inBasis[surplus + lp.rows] ? atLower : basic;
    model.copyinStatus(status.data());
    model.setWhatsChanged(model.whatsChanged() & ~512); // the factorization is stale
    return true;
}

} // namespace quintora
