// The dense dual simplex that solves a relaxation's cold first solve, against
// Clp on the same covering tables: the same optimum, a feasible solution,
// duals that prove it, and a basis that Clp takes over without harm.
#include "cover/cover.h"
#include "cover/relaxation.h"
#include "cover/simplex.h"
#include "solver.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

using namespace quintora;

namespace {

constexpr double kClose = 1e-6;

// The prime table of a random function of 8 variables, `ones` and
// `dontCares` in percent of its rows.
CoverProblem RandomTable(QRandomGenerator &gen, int ones, int dontCares)
{
    RowValues values(256, ValueZero);
    for (auto &v : values) {
        const int roll = gen.bounded(100);
        v = roll < dontCares ? ValueDontCare : roll < dontCares + ones ? ValueOne : ValueZero;
    }
    SolverState s;
    s.NumVar = 8;
    BuildPrimeImplicants(s, values);
    return ExactCoverProblem(s);
}

std::vector<int> AllColumns(const CoverProblem &p)
{
    std::vector<int> columns(p.columns.size());
    for (size_t j = 0; j < columns.size(); ++j)
        columns[j] = static_cast<int>(j);
    return columns;
}

CoveringLp LpOf(const CoverProblem &p, const std::vector<double> &weight, int count)
{
    std::array<int, kMaxRows> number{};
    CoveringLp lp;
    p.rows.forEach([&](int r) { number[r] = lp.rows++; });
    for (size_t j = 0; j < p.columns.size(); ++j) {
        std::vector<int> &in = lp.columnRows.emplace_back();
        (p.columns[j] & p.rows).forEach([&](int r) { in.push_back(number[r]); });
        lp.cost.push_back(weight[j]);
    }
    lp.count = count;
    return lp;
}

// What is wrong with an optimum of `lp`: a row left short, the count
// missed, or duals whose Lagrangian bound falls short of the objective
// (each column taken at 1 where its reduced cost is negative).
QString Unsound(const CoveringLp &lp, const DenseDualSimplex &dense, double &objective)
{
    objective = 0;
    std::vector<double> covered(lp.rows, 0.0);
    double taken = 0, bound = lp.count * dense.CountDual();
    for (int r = 0; r < lp.rows; ++r)
        bound += dense.RowDuals()[r];
    for (size_t j = 0; j < lp.cost.size(); ++j) {
        const double x = dense.Values()[j];
        objective += lp.cost[j] * x;
        taken += x;
        double reduced = lp.cost[j] - (lp.count > 0 ? dense.CountDual() : 0);
        for (int r : lp.columnRows[j]) {
            covered[r] += x;
            reduced -= dense.RowDuals()[r];
        }
        bound += std::min(0.0, reduced);
    }
    for (int r = 0; r < lp.rows; ++r)
        if (covered[r] < 1 - kClose)
            return QStringLiteral("row %1 covered %2").arg(r).arg(covered[r]);
    if (lp.count > 0 && std::fabs(taken - lp.count) > kClose)
        return QStringLiteral("%1 columns taken, not %2").arg(taken).arg(lp.count);
    if (std::fabs(bound - objective) > kClose)
        return QStringLiteral("duals bound %1, objective %2").arg(bound).arg(objective);
    return {};
}

// Clp's optimum of the same relaxation, through the search's own model.
double ClpObjective(const CoverProblem &p, const std::vector<double> &weight, int count, bool denseFirst)
{
    const std::vector<int> columns = AllColumns(p);
    LinearRelaxation relaxation(p, p.rows, columns, weight, count > 0, denseFirst);
    Multipliers u{};
    double lambda = 0;
    std::vector<uint8_t> basis;
    if (!relaxation.Solve(p.rows, columns, count, u, lambda, basis))
        return -1;
    double objective = 0;
    for (size_t j = 0; j < columns.size(); ++j)
        objective += weight[j] * relaxation.Values()[j];
    return objective;
}

} // namespace

class TestSimplex : public QObject {
    Q_OBJECT
private slots:
    void agreesWithClp_data();
    void agreesWithClp();
    void infeasibleTables();
    void denseFirstSolveKeepsTheSearch();
};

void TestSimplex::agreesWithClp_data()
{
    QTest::addColumn<int>("ones");
    QTest::addColumn<int>("dontCares");
    QTest::addColumn<bool>("literals"); // each column's cost its literals, else 1
    QTest::newRow("50% ones, count") << 50 << 0 << false;
    QTest::newRow("70% ones, literals") << 70 << 0 << true;
    QTest::newRow("80% ones, 20% dc, count") << 64 << 20 << false;
    QTest::newRow("90% ones, count") << 90 << 0 << false;
    QTest::newRow("90% ones, literals") << 90 << 0 << true;
    QTest::newRow("sparse, 10% ones, literals") << 10 << 0 << true;
}

// Each table solved free, then with its column count fixed at the least
// whole number the free optimum allows and at one more, the literals stage's
// relaxations.
void TestSimplex::agreesWithClp()
{
    QFETCH(int, ones);
    QFETCH(int, dontCares);
    QFETCH(bool, literals);
    QRandomGenerator gen(4000 + ones * 10 + dontCares + literals);
    for (int i = 0; i < 6; ++i) {
        const CoverProblem p = RandomTable(gen, ones, dontCares);
        std::vector<double> weight(p.columns.size(), 1.0);
        if (literals)
            for (size_t j = 0; j < weight.size(); ++j)
                weight[j] = p.literals[j];
        const double free = ClpObjective(p, std::vector<double>(p.columns.size(), 1.0), 0, false);
        QVERIFY(free > 0);
        const int least = static_cast<int>(std::ceil(free - kClose));
        for (int count : {0, least, least + 1}) {
            const CoveringLp lp = LpOf(p, weight, count);
            DenseDualSimplex dense;
            if (count > static_cast<int>(p.columns.size())) { // a sparse table of essential columns
                QCOMPARE(dense.Solve(lp), DenseDualSimplex::Status::Infeasible);
                QCOMPARE(ClpObjective(p, weight, count, false), -1.0);
                continue;
            }
            QCOMPARE(dense.Solve(lp), DenseDualSimplex::Status::Optimal);
            double objective = 0;
            const QString wrong = Unsound(lp, dense, objective);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("table %1, count %2: %3").arg(i).arg(count).arg(wrong)));
            const double clp = ClpObjective(p, weight, count, false);
            QVERIFY2(std::fabs(objective - clp) < kClose,
                     qPrintable(QStringLiteral("table %1, count %2: %3, Clp %4").arg(i).arg(count).arg(objective).arg(clp)));
            // Clp started from the dense basis ends at the same optimum.
            QVERIFY(std::fabs(ClpObjective(p, weight, count, true) - clp) < kClose);
        }
    }
}

// Three rows, each column covering two of them: no one column covers all,
// and no column at all covers a fourth row.
void TestSimplex::infeasibleTables()
{
    CoveringLp lp;
    lp.rows = 3;
    lp.columnRows = {{0, 1}, {1, 2}, {0, 2}};
    lp.cost = {1, 1, 1};
    DenseDualSimplex dense;
    lp.count = 1;
    QCOMPARE(dense.Solve(lp), DenseDualSimplex::Status::Infeasible);
    lp.count = 2; // two columns do, and half of each of the three
    QCOMPARE(dense.Solve(lp), DenseDualSimplex::Status::Optimal);
    lp.count = 0;
    QCOMPARE(dense.Solve(lp), DenseDualSimplex::Status::Optimal);
    double objective = 0;
    QVERIFY(Unsound(lp, dense, objective).isEmpty());
    QVERIFY(std::fabs(objective - 1.5) < kClose);
    lp.rows = 4;
    QCOMPARE(dense.Solve(lp), DenseDualSimplex::Status::Infeasible);
}

// The search from the dense first solves finds covers of the same cost, and
// proves them, as the search from Clp's own: degenerate relaxations have
// many optimal bases, so only the cost is the same.
void TestSimplex::denseFirstSolveKeepsTheSearch()
{
    QRandomGenerator gen(1213);
    for (int i = 0; i < 12; ++i) {
        const CoverProblem p = RandomTable(gen, 60 + 3 * i, i % 3 == 0 ? 20 : 0);
        Tuning dense, clp;
        clp.denseFirstSolve = false;
        QVERIFY(dense.denseFirstSolve);
        const CoverSolution a = SolveMinimumCover(p, {1000, 0}, std::chrono::minutes(10), 20000, {}, dense);
        const CoverSolution b = SolveMinimumCover(p, {1000, 0}, std::chrono::minutes(10), 20000, {}, clp);
        QVERIFY(a.proven && b.proven);
        QCOMPARE(a.cost, b.cost);
    }
}

QTEST_GUILESS_MAIN(TestSimplex)
#include "tst_simplex.moc"
