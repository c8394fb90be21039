// The dense dual simplex that solves the exact relaxations, against Clp on
// the same covering tables: the same optimum, a feasible solution, duals that
// prove it, cold and warm from another node's tableau.
#include "cover/cover.h"
#include "cover/relaxation.h"
#include "cover/simplex.h"
#include "solver.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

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

// A node's optimum, through the search's own model over the whole table; -1
// where the solve ends at none.
double NodeObjective(LinearRelaxation &relaxation, const RowSet &rows, const std::vector<int> &columns,
                     const std::vector<double> &weight, int count, RelaxationStart &start)
{
    Multipliers u{};
    double lambda = 0;
    if (!relaxation.Solve(rows, columns, count, u, lambda, start))
        return -1;
    double objective = 0;
    for (size_t j = 0; j < columns.size(); ++j)
        objective += weight[columns[j]] * relaxation.Values()[j];
    return objective;
}

// Clp's optimum of a node's relaxation, solved cold.
double ClpObjective(const CoverProblem &p, const std::vector<double> &weight, int count, const RowSet &rows,
                    const std::vector<int> &columns)
{
    LinearRelaxation relaxation(p, p.rows, AllColumns(p), weight, count > 0, false);
    RelaxationStart start;
    return NodeObjective(relaxation, rows, columns, weight, count, start);
}

double ClpObjective(const CoverProblem &p, const std::vector<double> &weight, int count)
{
    return ClpObjective(p, weight, count, p.rows, AllColumns(p));
}

} // namespace

class TestSimplex : public QObject {
    Q_OBJECT
private slots:
    void agreesWithClp_data();
    void agreesWithClp();
    void infeasibleTables();
    void warmSolvesAgreeWithClp();
    void droppedPartsComeBack();
    void denseRelaxationKeepsTheSearch();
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
        const double free = ClpObjective(p, std::vector<double>(p.columns.size(), 1.0), 0);
        QVERIFY(free > 0);
        const int least = static_cast<int>(std::ceil(free - kClose));
        for (int count : {0, least, least + 1}) {
            const CoveringLp lp = LpOf(p, weight, count);
            DenseDualSimplex dense;
            if (count > static_cast<int>(p.columns.size())) { // a sparse table of essential columns
                QCOMPARE(dense.Solve(lp), DenseDualSimplex::Status::Infeasible);
                QCOMPARE(ClpObjective(p, weight, count), -1.0);
                continue;
            }
            QCOMPARE(dense.Solve(lp), DenseDualSimplex::Status::Optimal);
            double objective = 0;
            const QString wrong = Unsound(lp, dense, objective);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("table %1, count %2: %3").arg(i).arg(count).arg(wrong)));
            const double clp = ClpObjective(p, weight, count);
            QVERIFY2(std::fabs(objective - clp) < kClose,
                     qPrintable(QStringLiteral("table %1, count %2: %3, Clp %4").arg(i).arg(count).arg(objective).arg(clp)));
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

// Nodes as a search makes them, each solved from its parent's tableau or
// from whatever the solver last held: a column taken (its rows out), a
// column shut, and now and then a jump back to an earlier node's tableau. The
// same optimum as Clp's cold solve of that node, or none where Clp finds
// none; with the count row as the literals' relaxation has it.
void TestSimplex::warmSolvesAgreeWithClp()
{
    QRandomGenerator gen(5150);
    int solved = 0, none = 0;
    for (int t = 0; t < 8; ++t) {
        const CoverProblem p = RandomTable(gen, 70 + 3 * t, t % 2 ? 20 : 0);
        const bool literals = t % 4 >= 2;
        std::vector<double> weight(p.columns.size(), 1.0);
        if (literals)
            for (size_t j = 0; j < weight.size(); ++j)
                weight[j] = p.literals[j];
        LinearRelaxation dense(p, p.rows, AllColumns(p), weight, literals, true);
        struct Node {
            RowSet rows;
            std::vector<int> columns;
            RelaxationStart start;
        };
        std::vector<Node> path{{p.rows, AllColumns(p), {}}};
        for (int step = 0; step < 40; ++step) {
            if (path.size() > 1 && gen.bounded(5) == 0)
                path.resize(1 + gen.bounded(int(path.size()) - 1)); // back to an ancestor
            Node child = path.back();
            if (child.columns.size() < 2)
                break;
            const int at = gen.bounded(int(child.columns.size()));
            if (gen.bounded(2))
                child.rows = child.rows & ~p.columns[child.columns[at]]; // taken: its rows are covered
            child.columns.erase(child.columns.begin() + at);
            if (child.rows.none())
                continue;
            const int count = literals ? 1 + gen.bounded(int(child.columns.size())) : 0;
            if (gen.bounded(4) == 0)
                child.start = {}; // from whatever the solver holds
            // Below its optimum, a limit stops the solve short of it.
            RelaxationStart again = child.start;
            Multipliers u{};
            double lambda = 0;
            const bool belowLimit = dense.Solve(child.rows, child.columns, count, u, lambda, again, 0.5);
            QVERIFY(!belowLimit);
            QVERIFY(dense.AboveLimit() || dense.Infeasible());
            const double ours = NodeObjective(dense, child.rows, child.columns, weight, count, child.start);
            const double clp = ClpObjective(p, weight, count, child.rows, child.columns);
            QVERIFY2(std::fabs(ours - clp) < kClose,
                     qPrintable(QStringLiteral("table %1, step %2: %3, Clp %4").arg(t).arg(step).arg(ours).arg(clp)));
            if (clp < 0) {
                QVERIFY(dense.Infeasible());
                ++none;
                continue;
            }
            ++solved;
            path.push_back(child);
        }
    }
    QVERIFY(solved >= 100 && none >= 5); // both kinds seen, or the test shows little
}

// A solve keeps only what its bounds can use: a shut column and a row out
// leave the tableau. A later solve that opens them again (a sibling's, an
// ancestor's) must start afresh and still reach the whole table's optimum;
// one that only shuts more must not.
void TestSimplex::droppedPartsComeBack()
{
    QRandomGenerator gen(6160);
    for (int t = 0; t < 4; ++t) {
        const CoverProblem p = RandomTable(gen, 72 + 5 * t, t % 2 ? 10 : 0);
        const CoveringLp lp = LpOf(p, std::vector<double>(p.columns.size(), 1.0), 0);
        DenseDualSimplex dense;
        QCOMPARE(dense.Solve(lp), DenseDualSimplex::Status::Optimal);
        double root = 0;
        QVERIFY(Unsound(lp, dense, root).isEmpty());
        const std::vector<uint8_t> allOpen(lp.columnRows.size(), 1), allIn(lp.rows, 1);
        // A node: the first column taken (its rows out), then columns shut
        // while every row left in keeps an open one.
        std::vector<uint8_t> open = allOpen, rowIn = allIn;
        for (int r : lp.columnRows[0])
            rowIn[r] = 0;
        open[0] = 0;
        std::vector<int> shut;
        for (size_t j = 1; j < open.size() && shut.size() < 5; ++j) {
            open[j] = 0;
            std::vector<int> cover(lp.rows, 0);
            for (size_t k = 0; k < open.size(); ++k)
                for (int r : lp.columnRows[k])
                    cover[r] += open[k];
            bool coverable = true;
            for (int r = 0; r < lp.rows; ++r)
                coverable = coverable && (!rowIn[r] || cover[r] > 0);
            if (coverable)
                shut.push_back(int(j));
            else
                open[j] = 1;
        }
        QCOMPARE(shut.size(), size_t(5));
        open[shut.back()] = 1; // shut only in the child
        QCOMPARE(dense.Solve(open, rowIn, 0, std::numeric_limits<double>::infinity()),
                 DenseDualSimplex::Status::Optimal);
        const auto node = dense.Save();
        open[shut.back()] = 0; // its child fits what the node kept
        QCOMPARE(dense.Solve(open, rowIn, 0, std::numeric_limits<double>::infinity()),
                 DenseDualSimplex::Status::Optimal);
        QCOMPARE(dense.Misfits(), 0L);
        dense.Restore(node); // the root again, from the node's tableau
        QCOMPARE(dense.Solve(allOpen, allIn, 0, std::numeric_limits<double>::infinity()),
                 DenseDualSimplex::Status::Optimal);
        QCOMPARE(dense.Misfits(), 1L);
        double again = 0;
        const QString wrong = Unsound(lp, dense, again);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(std::fabs(again - root) < kClose);
    }
}

// The search over the dense relaxations finds covers of the same cost, and
// proves them, as the search over Clp's: degenerate relaxations have many
// optimal vertices, so only the cost is the same.
void TestSimplex::denseRelaxationKeepsTheSearch()
{
    QRandomGenerator gen(1213);
    for (int i = 0; i < 12; ++i) {
        const CoverProblem p = RandomTable(gen, 60 + 3 * i, i % 3 == 0 ? 20 : 0);
        Tuning dense, clp;
        clp.denseRelaxation = false;
        QVERIFY(dense.denseRelaxation);
        const CoverSolution a = SolveMinimumCover(p, {1000, 0}, std::chrono::minutes(10), 20000, {}, dense);
        const CoverSolution b = SolveMinimumCover(p, {1000, 0}, std::chrono::minutes(10), 20000, {}, clp);
        QVERIFY(a.proven && b.proven);
        QCOMPARE(a.cost, b.cost);
    }
}

QTEST_GUILESS_MAIN(TestSimplex)
#include "tst_simplex.moc"
