// The exact cover search against every subset of the columns, on small random
// problems: the search prunes on several bounds, and any one of them wrong
// shows up as a cover that is not the best.
#include "cover/bounds.h"
#include "cover/cover.h"
#include "cover/heuristics.h"
#include "cover/node.h"
#include "solver.h"

#include <QRandomGenerator>
#include <QTest>

using namespace quintora;

namespace {

// Proofs here, CBC's as references included, must not be cut short by a slow
// (sanitizer) build on a loaded machine: the budget only guards against waiting.
constexpr auto kNoRush = std::chrono::minutes(10);

struct Best {
    CoverCost cost{1000, 0};
    bool any = false;
};

Best BruteForce(const CoverProblem &p)
{
    const int n = static_cast<int>(p.columns.size());
    Best best;
    for (uint32_t mask = 1; mask < (1u << n); ++mask) {
        RowSet covered;
        CoverCost cost;
        for (int j = 0; j < n; ++j) {
            if ((mask >> j) & 1) {
                covered |= p.columns[j];
                ++cost.columns;
                cost.literals += p.literals[j];
            }
        }
        if (p.rows.isSubsetOf(covered) && cost < best.cost) {
            best.cost = cost;
            best.any = true;
        }
    }
    return best;
}

// Rows spread over the whole range, so that every word of a row set is used;
// few literal values, so that many covers tie on columns and differ in literals.
CoverProblem RandomProblem(QRandomGenerator &gen)
{
    CoverProblem p;
    const int rowCount = 4 + gen.bounded(20);
    std::vector<int> rows;
    while (static_cast<int>(rows.size()) < rowCount) {
        const int r = gen.bounded(kMaxRows);
        if (std::find(rows.begin(), rows.end(), r) == rows.end())
            rows.push_back(r);
    }
    const int columns = 4 + gen.bounded(13);
    const int density = 15 + gen.bounded(30); // percent
    for (int j = 0; j < columns; ++j) {
        RowSet c;
        for (int r : rows)
            if (gen.bounded(100) < density)
                c.set(r);
        p.columns.push_back(c);
        p.literals.push_back(gen.bounded(2) ? 3 + gen.bounded(3) : gen.bounded(9));
    }
    // Every row lies in some column.
    for (int r : rows) {
        bool inSome = false;
        for (const RowSet &c : p.columns)
            inSome = inSome || c.test(r);
        if (!inSome)
            p.columns[gen.bounded(columns)].set(r);
        p.rows.set(r);
    }
    return p;
}

CoverCost CostOf(const CoverProblem &p, const std::vector<int> &chosen, RowSet &covered)
{
    CoverCost cost;
    for (int j : chosen) {
        covered |= p.columns[j];
        ++cost.columns;
        cost.literals += p.literals[j];
    }
    return cost;
}

// A found cover that covers every row at the cost it claims.
bool IsCover(const CoverProblem &p, const CoverSolution &s)
{
    RowSet covered;
    return s.found && CostOf(p, s.columns, covered) == s.cost && p.rows.isSubsetOf(covered);
}

// The prime table of a function given row by row.
CoverProblem PrimeTable(const RowValues &values, int numVar)
{
    SolverState s;
    s.NumVar = numVar;
    BuildPrimeImplicants(s, values);
    return ExactCoverProblem(s);
}

// What is wrong with the search alone, without CBC (so that only its own
// proof counts) and within `nodeLimit` nodes when positive, against CBC's
// proven minimum; empty when it proves a cover of that cost.
QString AloneAgainstCbc(const CoverProblem &p, long nodeLimit)
{
    SearchOptions noCbc;
    noCbc.cbc = false;
    const CoverSolution s = SolveMinimumCover(p, {1000, 0}, kNoRush, nodeLimit, noCbc);
    const CoverSolution reference = SolveMinimumCoverMip(p, {1000, 0}, kNoRush);
    if (!reference.proven)
        return QStringLiteral("CBC did not prove its cover");
    if (!s.proven)
        return QStringLiteral("not proven");
    if (!IsCover(p, s))
        return QStringLiteral("not a cover at the cost it claims");
    if (s.cost != reference.cost)
        return QStringLiteral("%1/%2, CBC %3/%4")
            .arg(s.cost.columns)
            .arg(s.cost.literals)
            .arg(reference.cost.columns)
            .arg(reference.cost.literals);
    return {};
}

// The prime table of a function given by weight ("0", "1" or "x" for each
// number of bits set, from none to all), with `flips` rows chosen by `seed`
// turned from 1 to 0 or back.
CoverProblem WeightTable(int numVar, const QByteArray &byWeight, int flips, int seed)
{
    RowValues values(1u << numVar, ValueZero);
    for (int r = 0; r < (1 << numVar); ++r) {
        const char c = byWeight.at(std::popcount(unsigned(r)));
        values[r] = c == '1' ? ValueOne : c == 'x' ? ValueDontCare : ValueZero;
    }
    QRandomGenerator gen(seed);
    for (int k = 0; k < flips; ++k) {
        const int r = gen.bounded(1 << numVar);
        values[r] = values[r] == ValueOne ? ValueZero : ValueOne;
    }
    return PrimeTable(values, numVar);
}

} // namespace

class TestExactCover : public QObject {
    Q_OBJECT
private slots:
    void findsTheBestCover();
    void nothingBetterThanTheBound();
    void boundWithMoreLiteralsThanAnyCover();
    void symmetricTables_data();
    void symmetricTables();
    void symmetricSearchAgreesWithPlainSearch();
    void limitsAtTheirCount_data();
    void limitsAtTheirCount();
    void literalsAfterFirstPhaseCutShort();
    void denseFunctionsAgainstCbc();
    void keptRootRelaxationChangesNothingElse();
    void floorFromCuts();
    void cutFloorOnNearlySymmetricTable();
    void localSearchFindsTheFewest();
    void stoppedSearchIsUnproven_data();
    void stoppedSearchIsUnproven();
    void boundAsEachColumnSumsIt();
    void greedyTieGoesToFewerLiterals_data();
    void greedyTieGoesToFewerLiterals();
};

void TestExactCover::findsTheBestCover()
{
    QRandomGenerator gen(4242);
    for (int i = 0; i < 600; ++i) {
        const CoverProblem p = RandomProblem(gen);
        const Best best = BruteForce(p);
        QVERIFY(best.any);
        const CoverSolution s = SolveMinimumCover(p, {1000, 0}, kNoRush);
        QVERIFY(s.proven);
        QVERIFY(s.found);
        RowSet covered;
        const CoverCost cost = CostOf(p, s.columns, covered);
        QVERIFY2(p.rows.isSubsetOf(covered), qPrintable(QStringLiteral("case %1: not a cover").arg(i)));
        QVERIFY2(cost == s.cost, qPrintable(QStringLiteral("case %1: cost misreported").arg(i)));
        QVERIFY2(cost == best.cost, qPrintable(QStringLiteral("case %1: %2 columns %3 literals, best %4 and %5")
                                                   .arg(i)
                                                   .arg(cost.columns)
                                                   .arg(cost.literals)
                                                   .arg(best.cost.columns)
                                                   .arg(best.cost.literals)));
    }
}

void TestExactCover::nothingBetterThanTheBound()
{
    QRandomGenerator gen(99);
    for (int i = 0; i < 200; ++i) {
        const CoverProblem p = RandomProblem(gen);
        const Best best = BruteForce(p);
        // The best itself as the bound: only something strictly better counts.
        const CoverSolution same = SolveMinimumCover(p, best.cost, kNoRush);
        QVERIFY(same.proven);
        QVERIFY2(!same.found, qPrintable(QStringLiteral("case %1").arg(i)));
        // One literal more: the best must be found.
        const CoverSolution above = SolveMinimumCover(p, {best.cost.columns, best.cost.literals + 1}, kNoRush);
        QVERIFY(above.found);
        QVERIFY2(above.cost == best.cost, qPrintable(QStringLiteral("case %1").arg(i)));
    }
}

void TestExactCover::boundWithMoreLiteralsThanAnyCover()
{
    // Two rows, a column each: the only cover has two columns, which ranks
    // after one column of however many literals.
    CoverProblem p;
    RowSet a, b;
    a.set(3);
    b.set(200);
    p.columns = {a, b};
    p.literals = {3, 3};
    p.rows = a | b;
    const CoverSolution s = SolveMinimumCover(p, {1, 5000}, kNoRush);
    QVERIFY(s.proven);
    QVERIFY(!s.found);
    const CoverSolution t = SolveMinimumCover(p, {2, 5000}, kNoRush);
    QVERIFY(t.found);
    QCOMPARE(t.cost, (CoverCost{2, 6}));
}

// Functions invariant under permutations of their variables, and such
// functions with a few rows flipped: many columns alike and many covers of
// equal cost, where a bound or a reduction that cuts one optimum too many
// shows. Each searched as the program searches it, or with its symmetries
// from its first node and nothing else to fall back on (`fromTheStart`), where
// branching once per class of alike columns must still reach the best cover,
// with complementations among the symmetries too. Checked against every
// subset of the columns where they are few, else against the cost known
// (`terms`, `literals`) where CBC takes minutes, else against CBC alone.
void TestExactCover::symmetricTables_data()
{
    QTest::addColumn<int>("numVar");
    QTest::addColumn<QByteArray>("byWeight");
    QTest::addColumn<int>("flips");
    QTest::addColumn<int>("seed");
    QTest::addColumn<bool>("fromTheStart");
    QTest::addColumn<int>("terms"); // 0: not known here
    QTest::addColumn<int>("literals");
    struct Table {
        int numVar;
        const char *byWeight;
        int flips, seed;
        const char *name;
    };
    // Searched both ways.
    for (const Table &t : {Table{4, "01100", 0, 0, "4 variables, weights 1-2"},
                           Table{4, "11011", 0, 0, "4 variables, weights 0-1 and 3-4"},
                           Table{8, "000110000", 0, 0, "8 variables, weights 3-4"},
                           Table{8, "000111000", 0, 0, "8 variables, weights 3-5"},
                           Table{8, "100x11101", 0, 0, "8 variables, weights 0, 4-6, 8, x on 3"}})
        for (bool fromTheStart : {false, true})
            QTest::addRow("%s%s", t.name, fromTheStart ? ", symmetries from the start" : "")
                << t.numVar << QByteArray(t.byWeight) << t.flips << t.seed << fromTheStart << 0 << 0;
    // As the program searches them.
    for (const Table &t : {Table{4, "0110x", 0, 0, "4 variables, weights 1-2, x on 3"},
                           Table{4, "01100", 2, 11, "4 variables, weights 1-2, 2 flipped"},
                           Table{5, "001100", 3, 5, "5 variables, weights 2-3, 3 flipped"},
                           Table{8, "000110001", 0, 0, "8 variables, weights 3-4 and 8"},
                           Table{8, "00x110000", 0, 0, "8 variables, weights 3-4, x on 2"},
                           Table{8, "00x110x00", 0, 0, "8 variables, weights 3-4, x on 2 and 6"},
                           Table{7, "0x1x1x00", 1, 3, "7 variables, weights 2 and 4, x on 1, 3 and 5, 1 flipped"}})
        QTest::addRow("%s", t.name) << t.numVar << QByteArray(t.byWeight) << t.flips << t.seed << false << 0 << 0;
    for (int flips : {1, 3, 5, 8})
        for (int seed : {1, 2})
            QTest::addRow("8 variables, weights 3-4, %d flipped, seed %d", flips, seed)
                << 8 << QByteArray("000110000") << flips << seed << false << 0 << 0;
    // With their symmetries from the start.
    for (const Table &t : {Table{5, "0110x0", 0, 0, "5 variables, weights 1-2, x on 3"},
                           Table{5, "001100", 0, 0, "5 variables, weights 2-3"},
                           Table{6, "0011100", 0, 0, "6 variables, weights 2-4"},
                           Table{6, "0x111x0", 0, 0, "6 variables, weights 2-4, x on 1 and 5"},
                           Table{6, "1100011", 0, 0, "6 variables, weights 0-1 and 5-6"},
                           Table{6, "0011000", 2, 3, "6 variables, weights 2-3, 2 flipped"},
                           Table{7, "0011x000", 0, 0, "7 variables, weights 2-3, x on 4"},
                           Table{7, "01011010", 0, 0, "7 variables, weights 1, 3-4, 6"},
                           Table{6, "1011x00", 0, 0, "6 variables, weights 0, 2-3, x on 4"},
                           Table{7, "0x1111x0", 0, 0, "7 variables, weights 2-5, x on 1 and 6"}})
        QTest::addRow("%s, symmetries from the start", t.name)
            << t.numVar << QByteArray(t.byWeight) << t.flips << t.seed << true << 0 << 0;
    // Where the branching row's classes of columns are taken under symmetries
    // that no longer keep the node, whole classes are left out wrongly: one
    // term too many, still claimed proven.
    QTest::newRow("8 variables, weights 3-4, x on 2, 5 and 6, symmetries from the start")
        << 8 << QByteArray("00x11xx00") << 0 << 0 << true << 15 << 60;
    QTest::newRow("8 variables, weights 4-5, x on 2, 3 and 6, symmetries from the start")
        << 8 << QByteArray("00xx11x00") << 0 << 0 << true << 15 << 60;
}

void TestExactCover::symmetricTables()
{
    QFETCH(int, numVar);
    QFETCH(QByteArray, byWeight);
    QFETCH(int, flips);
    QFETCH(int, seed);
    QFETCH(bool, fromTheStart);
    QFETCH(int, terms);
    QFETCH(int, literals);
    const CoverProblem p = WeightTable(numVar, byWeight, flips, seed);
    QVERIFY(!p.columns.empty());
    SearchOptions options;
    if (fromTheStart) {
        options.plainNodes = 0;
        options.literalNodes = 0;
        options.symmetricPlainNodes = 0;
        options.symmetricNodes = 1L << 40;
        options.cbc = false;
    }
    const CoverSolution s = SolveMinimumCover(p, {1000, 0}, kNoRush, 0, options);
    QVERIFY(s.proven);
    QVERIFY(IsCover(p, s));
    CoverCost best{terms, literals};
    if (terms == 0 && p.columns.size() <= 20) {
        best = BruteForce(p).cost;
    } else if (terms == 0) {
        const CoverSolution reference = SolveMinimumCoverMip(p, {1000, 0}, kNoRush);
        QVERIFY(reference.proven);
        best = reference.cost;
    }
    QCOMPARE(s.cost, best);
}

// A function that every permutation of its seven variables leaves as it is
// (ones on weights 2 and 4, don't cares on 1, 3 and 5): the default search
// hands it to the search with all 5040 symmetries, which picks its branching
// rows by their classes of columns. Its cover must cost what the plain search
// alone finds, with no symmetries, no CBC and no node cap; CBC alone takes
// many seconds here.
void TestExactCover::symmetricSearchAgreesWithPlainSearch()
{
    const CoverProblem p = WeightTable(7, "0x1x1x00", 0, 0);
    const CoverSolution s = SolveMinimumCover(p, {1000, 0}, kNoRush);
    QVERIFY(s.proven);
    QVERIFY(IsCover(p, s));
    // Without the function given, the search cannot tell it has symmetries,
    // and with no cap it searches plainly to the end.
    CoverProblem anonymous = p;
    anonymous.numVar = 0;
    anonymous.function.clear();
    anonymous.cubes.clear();
    SearchOptions plain;
    plain.plainNodes = plain.literalNodes = plain.symmetricPlainNodes = 1L << 40;
    plain.cbc = false;
    const CoverSolution reference = SolveMinimumCover(anonymous, {1000, 0}, kNoRush, 0, plain);
    QVERIFY(reference.proven);
    QCOMPARE(s.cost, reference.cost);
    // Closed by the symmetric search, not by CBC; the plain one never asks.
    QVERIFY(s.stats.symmetricSearches > 0 && s.stats.symmetricNodes > 0);
    QCOMPARE(s.stats.cbcCalls, 0);
    QCOMPARE(reference.stats.symmetricSearches, 0);
    QCOMPARE(reference.stats.symmetricNodes, 0L);
}

// Node limits and the symmetric phase's cap stop the search exactly at
// their count: set at the nodes the search needs, it closes; one short, it
// stops unproven. Ones on weights 3 to 5 of eight variables, don't cares on 2
// and 6: about 1,900 nodes of symmetric search from its floor of 15 columns,
// ending in 16; on 2 to 5, don't cares on 1 and 6, about 400. The limits are
// set from the search's own count: `limitBack` nodes before its end (-1: no
// limit), or its symmetric phase capped `capBack` nodes short of what it
// needs (-1: not capped). Exactly, that is, with no share for the fewest
// literals past the limit (`literalShare` 0); with the program's share, the
// few literal nodes the limit one short would cut off are searched.
void TestExactCover::limitsAtTheirCount_data()
{
    QTest::addColumn<QByteArray>("byWeight");
    QTest::addColumn<int>("floor");
    QTest::addColumn<int>("limitBack");
    QTest::addColumn<int>("capBack");
    QTest::addColumn<double>("literalShare");
    QTest::addColumn<bool>("proven");
    const double share = Tuning{}.literalShare;
    QTest::newRow("weights 3-5, node limit one short") << QByteArray("00x111x00") << 15 << 1 << -1 << 0.0 << false;
    QTest::newRow("weights 3-5, node limit just met") << QByteArray("00x111x00") << 15 << 0 << -1 << 0.0 << true;
    QTest::newRow("weights 3-5, one short, a share past it") << QByteArray("00x111x00") << 15 << 1 << -1 << share << true;
    QTest::newRow("weights 2-5, node limit one short") << QByteArray("0x1111x00") << 0 << 1 << -1 << 0.0 << false;
    QTest::newRow("weights 2-5, node limit just met") << QByteArray("0x1111x00") << 0 << 0 << -1 << 0.0 << true;
    QTest::newRow("weights 2-5, one short, a share past it") << QByteArray("0x1111x00") << 0 << 1 << -1 << share << true;
    QTest::newRow("weights 2-5, phase one node short") << QByteArray("0x1111x00") << 0 << -1 << 1 << 0.0 << false;
    QTest::newRow("weights 2-5, phase just enough") << QByteArray("0x1111x00") << 0 << -1 << 0 << 0.0 << true;
}

void TestExactCover::limitsAtTheirCount()
{
    QFETCH(QByteArray, byWeight);
    QFETCH(int, floor);
    QFETCH(int, limitBack);
    QFETCH(int, capBack);
    QFETCH(double, literalShare);
    QFETCH(bool, proven);
    CoverProblem p = WeightTable(8, byWeight, 0, 0);
    p.fewestColumns = floor;
    SearchOptions options;
    options.cbc = false;
    Tuning tuning;
    tuning.literalShare = literalShare;
    // The search to the end, for its count of nodes.
    const CoverSolution whole = SolveMinimumCover(p, {1000, 0}, kNoRush, 0, options, tuning);
    QVERIFY(whole.proven);
    QVERIFY(whole.stats.symmetricSearches > 0);
    const long nodeLimit = limitBack >= 0 ? whole.nodes - limitBack : 0;
    // The nodes its symmetric phase needs: the least cap it closes under.
    if (capBack >= 0) {
        long low = 1, high = options.symmetricNodes;
        while (low < high) {
            SearchOptions capped = options;
            capped.symmetricNodes = (low + high) / 2;
            if (SolveMinimumCover(p, {1000, 0}, kNoRush, 0, capped, tuning).proven)
                high = capped.symmetricNodes;
            else
                low = capped.symmetricNodes + 1;
        }
        options.symmetricNodes = low - capBack;
    }
    const CoverSolution s = SolveMinimumCover(p, {1000, 0}, kNoRush, nodeLimit, options, tuning);
    QVERIFY(s.found);
    QCOMPARE(s.proven, proven);
    QVERIFY(IsCover(p, s));
    if (proven) {
        QCOMPARE(s.nodes, whole.nodes);
        QCOMPARE(s.columns, whole.columns);
    }
}

// Where the first phase is cut short (here at its root: one node, no CBC),
// the fewest literals are still searched among covers of as many columns as
// its best, within the share: the answer, unproven, has no more literals than
// without the share, and where its columns are as few as CBC's proven minimum,
// as few literals as CBC's. Random functions of eight variables, 70 % ones: one
// in fifteen is not closed at its root.
void TestExactCover::literalsAfterFirstPhaseCutShort()
{
    QRandomGenerator gen(29);
    SearchOptions rootOnly;
    rootOnly.plainNodes = rootOnly.symmetricPlainNodes = 1;
    rootOnly.symmetricNodes = 0;
    rootOnly.cbc = false;
    Tuning none;
    none.literalShare = 0;
    int cutShort = 0, fewerLiterals = 0, asCbc = 0;
    for (int i = 0; i < 150; ++i) {
        RowValues values(256, ValueZero);
        for (auto &v : values)
            if (gen.bounded(100) < 70)
                v = ValueOne;
        const CoverProblem p = PrimeTable(values, 8);
        const CoverSolution without = SolveMinimumCover(p, {1000, 0}, kNoRush, 0, rootOnly, none);
        const CoverSolution with = SolveMinimumCover(p, {1000, 0}, kNoRush, 0, rootOnly);
        QVERIFY(IsCover(p, without) && IsCover(p, with));
        if (without.proven) { // closed at the root: nothing to search past it
            QVERIFY(with.proven);
            QCOMPARE(with.cost, without.cost);
            continue;
        }
        ++cutShort;
        QVERIFY(!with.proven);
        QVERIFY(!(without.cost < with.cost));
        QVERIFY(with.cost.columns <= without.cost.columns);
        fewerLiterals += with.cost < without.cost;
        const CoverSolution reference = SolveMinimumCoverMip(p, {1000, 0}, kNoRush);
        QVERIFY(reference.proven);
        if (with.cost.columns == reference.cost.columns) {
            QCOMPARE(with.cost.literals, reference.cost.literals);
            ++asCbc;
        }
    }
    QVERIFY2(cutShort >= 8 && fewerLiterals >= 5 && asCbc >= 5,
             qPrintable(QStringLiteral("%1 cut short, %2 with fewer literals, %3 with CBC's columns")
                            .arg(cutShort)
                            .arg(fewerLiterals)
                            .arg(asCbc)));
}

// Dense functions of eight variables: covers of many columns, where most of
// the literal phase's nodes have no cover left of the fewest columns and are
// dropped on their relaxation alone. A node dropped wrongly shows as more
// literals than CBC's proven minimum.
void TestExactCover::denseFunctionsAgainstCbc()
{
    QRandomGenerator gen(777);
    for (int i = 0; i < 8; ++i) {
        RowValues values(256, ValueZero);
        for (auto &v : values)
            if (gen.bounded(100) < 80)
                v = ValueOne;
        const QString wrong = AloneAgainstCbc(PrimeTable(values, 8), 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("function %1: %2").arg(i).arg(wrong)));
    }
}

// The second phase's root taking the first's relaxation again must leave
// the search exactly as it was: the same cover, nodes and heuristic covers,
// one cold solve fewer wherever it was taken. Dense functions, whose two
// roots are most often the same, with and without don't cares.
void TestExactCover::keptRootRelaxationChangesNothingElse()
{
    QRandomGenerator gen(2026);
    long reused = 0;
    for (int i = 0; i < 16; ++i) {
        RowValues values(256, ValueZero);
        const int dontCares = i % 2 ? 20 : 0;
        for (auto &v : values) {
            const int roll = gen.bounded(100);
            v = roll < dontCares ? ValueDontCare : roll < dontCares + (100 - dontCares) * (80 + i) / 100 ? ValueOne
                                                                                                : ValueZero;
        }
        const CoverProblem p = PrimeTable(values, 8);
        Tuning keep, fresh;
        keep.secondRootColdCount = fresh.secondRootColdCount = true; // solved either way
        fresh.keepRootRelaxation = false;
        const CoverSolution kept = SolveMinimumCover(p, {1000, 0}, kNoRush, 20000, {}, keep);
        const CoverSolution cold = SolveMinimumCover(p, {1000, 0}, kNoRush, 20000, {}, fresh);
        QVERIFY(kept.proven && IsCover(p, kept));
        QCOMPARE(kept.columns, cold.columns);
        QCOMPARE(kept.cost, cold.cost);
        QCOMPARE(kept.stats.columnNodes, cold.stats.columnNodes);
        QCOMPARE(kept.stats.literalNodes, cold.stats.literalNodes);
        QCOMPARE(kept.stats.heuristicCovers, cold.stats.heuristicCovers);
        QCOMPARE(kept.stats.heuristicHits, cold.stats.heuristicHits);
        QCOMPARE(cold.stats.lpReused, 0L);
        QCOMPARE(kept.stats.lpSolves + kept.stats.lpReused, cold.stats.lpSolves);
        reused += kept.stats.lpReused;
    }
    QVERIFY(reused >= 6); // taken on many of them, or the test shows nothing
}

// Two triangles of rows, each column covering one side: the relaxation takes
// half of every column, three in all, while a cover needs two columns a
// triangle. A search capped at its first node, with nothing to hand over to,
// still proves four from the floor that cuts give its root.
void TestExactCover::floorFromCuts()
{
    CoverProblem p;
    for (int base : {0, 100}) {
        for (auto [a, b] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{0, 2}}) {
            RowSet side;
            side.set(base + a);
            side.set(base + b);
            p.columns.push_back(side);
            p.literals.push_back(2);
            p.rows |= side;
        }
    }
    SearchOptions capped;
    capped.plainNodes = capped.literalNodes = capped.symmetricPlainNodes = 1;
    capped.symmetricNodes = 0;
    capped.cbc = false;
    const CoverSolution s = SolveMinimumCover(p, {1000, 0}, kNoRush, 0, capped);
    QVERIFY(s.proven);
    QVERIFY(IsCover(p, s));
    QCOMPARE(s.cost, (CoverCost{4, 8}));
    QCOMPARE(s.stats.cutFloorLifts, 1);
}

// Weights 3 and 4 of eight variables with eight rows flipped: the root's
// relaxation has dozens of fractional values, but only a few distinct ones,
// and the floor from cuts, taken after 50 nodes, closes the search in about
// 60. A table taken for one whose cuts do not pay (as dense random ones,
// with dozens of distinct values) runs past 300 nodes without it.
void TestExactCover::cutFloorOnNearlySymmetricTable()
{
    RowValues values(256, ValueZero);
    for (int r = 0; r < 256; ++r)
        if (std::popcount(unsigned(r)) == 3 || std::popcount(unsigned(r)) == 4)
            values[r] = ValueOne;
    for (int r : {2, 27, 55, 121, 135, 153, 209, 244})
        values[r] = values[r] == ValueOne ? ValueZero : ValueOne;
    const CoverProblem p = PrimeTable(values, 8);
    const QString wrong = AloneAgainstCbc(p, 150);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    // As the program searches it: closed by the cut floor, no CBC call.
    const CoverSolution s = SolveMinimumCover(p, {1000, 0}, kNoRush);
    QVERIFY(s.proven);
    QVERIFY(s.stats.cutFloorLifts > 0);
    QCOMPARE(s.stats.cbcCalls, 0);
    QVERIFY(s.nodes < 150);
}

// Ones on weights 3 to 5 of eight variables, don't cares on 2 and 6: the
// fewest terms are 16, which greedy covers miss by one to five and the
// branching reaches only after some two thousand nodes. The local search at the
// root finds such a cover though the search stops right after the root.
void TestExactCover::localSearchFindsTheFewest()
{
    const CoverProblem p = WeightTable(8, "00x111x00", 0, 0);
    const CoverSolution s = SolveMinimumCover(p, {1000, 0}, kNoRush, 1);
    QVERIFY(!s.proven);
    QVERIFY(s.found);
    QVERIFY(IsCover(p, s));
    QCOMPARE(s.cost.columns, 16);
}

// A search stopped by its node limit, its clock or its phase's cap with
// nothing to hand over to says so, and what it does return is a cover at the
// cost it reports. Ones on weights 3 to 5 of eight variables, don't cares on
// 2 and 6: far from closed in a few dozen nodes.
void TestExactCover::stoppedSearchIsUnproven_data()
{
    QTest::addColumn<int>("budgetMs");
    QTest::addColumn<int>("nodeLimit");
    QTest::addColumn<bool>("cbc");
    QTest::newRow("node limit") << 60000 << 30 << true;
    QTest::newRow("no time") << 0 << 0 << true;
    QTest::newRow("symmetric search capped, no CBC") << 60000 << 0 << false;
}

void TestExactCover::stoppedSearchIsUnproven()
{
    QFETCH(int, budgetMs);
    QFETCH(int, nodeLimit);
    QFETCH(bool, cbc);
    const CoverProblem p = WeightTable(8, "00x111x00", 0, 0);
    SearchOptions options;
    if (!cbc) {
        options.symmetricNodes = 20;
        options.cbc = false;
    }
    const CoverSolution s = SolveMinimumCover(p, {1000, 0}, std::chrono::milliseconds(budgetMs), nodeLimit, options);
    QVERIFY(!s.proven);
    if (s.found)
        QVERIFY(IsCover(p, s));
}

// The bound and reduced weights, worked out four columns at a time, are the
// very bits of each column's own sum in its own order: columns of every
// length (none included), as many as fill no whole group of four or several.
void TestExactCover::boundAsEachColumnSumsIt()
{
    QRandomGenerator gen(2026);
    for (int n : {1, 3, 4, 5, 9, 30}) {
        NodeData d;
        for (int r = 0; r < kMaxRows; r += 1 + gen.bounded(3))
            d.rows.set(r);
        for (int j = 0; j < n; ++j) {
            RowSet c;
            const int length = gen.bounded(25);
            for (int k = 0; k < length; ++k)
                c.set(gen.bounded(kMaxRows));
            d.columns.push_back(j);
            d.covers.push_back(c & d.rows);
        }
        d.Index();
        Multipliers u{};
        for (double &x : u)
            x = gen.generateDouble();
        std::vector<double> weight(n);
        for (double &w : weight)
            w = 1 + 4 * gen.generateDouble();
        for (int cardinality : {0, 3}) {
            double lambda = cardinality ? gen.generateDouble() : 0.0;
            std::vector<double> reduced;
            const double bound = BoundAt(d, weight, cardinality, u, lambda, reduced);
            double expected = -lambda * cardinality;
            for (int r : d.rowOrder)
                expected += u[r];
            QCOMPARE(int(reduced.size()), n);
            for (int j = 0; j < n; ++j) {
                double rc = weight[j] + lambda;
                d.covers[j].forEach([&](int r) { rc -= u[r]; });
                QVERIFY2(rc == reduced[j], qPrintable(QStringLiteral("%1 columns: column %2").arg(n).arg(j)));
                if (rc < 0)
                    expected += rc;
            }
            QVERIFY2(bound == expected, qPrintable(QStringLiteral("%1 columns").arg(n)));
        }
    }
}

// Five columns score alike on three rows; the fifth, the last of them, has
// the fewest literals and ends in the cover, with the one column of the row
// left. Also with weights so large that a tolerance added to a score is
// lost to rounding.
void TestExactCover::greedyTieGoesToFewerLiterals_data()
{
    QTest::addColumn<double>("weight");
    QTest::newRow("unit weights") << 1.0;
    QTest::newRow("huge weights") << 1e12;
}

void TestExactCover::greedyTieGoesToFewerLiterals()
{
    QFETCH(double, weight);
    CoverProblem p;
    NodeData d;
    RowSet three, last;
    for (int r : {10, 80, 200})
        three.set(r);
    last.set(255);
    for (int j = 0; j < 6; ++j) {
        p.columns.push_back(j < 5 ? three : last);
        p.literals.push_back(j < 4 ? 5 : j == 4 ? 4 : 6);
        d.columns.push_back(j);
        d.covers.push_back(p.columns[j]);
        p.rows |= p.columns[j];
    }
    d.rows = p.rows;
    d.Index();
    const std::optional<std::vector<int>> cover = GreedyCover(d, p, std::vector<double>(6, weight), Multipliers{}, 0);
    QVERIFY(cover);
    QCOMPARE(*cover, (std::vector<int>{4, 5}));
}

QTEST_APPLESS_MAIN(TestExactCover)
#include "tst_exactcover.moc"
