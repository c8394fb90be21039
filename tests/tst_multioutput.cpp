// Several outputs solved together: the prime multi-output implicants against
// their definition, and the shared cover against the fewest terms and
// literals found by trying every subset of those implicants.
#include "cover/cover.h"
#include "multioutput.h"
#include "notation.h"
#include "sharedsearch.h"

#include <QRandomGenerator>
#include <QTest>
#include <bit>

using namespace quintora;

namespace {

bool Covers(Pattern cube, int row) { return TermCovers(row, cube); }

// Every cube of numVar variables.
std::vector<Pattern> AllCubes(int numVar)
{
    std::vector<Pattern> cubes;
    for (unsigned dashes = 0; dashes < (1u << numVar); ++dashes)
        for (unsigned ones = 0; ones < (1u << numVar); ++ones)
            if (!(ones & dashes))
                cubes.push_back(Pattern{uint16_t(ones), uint16_t(dashes)});
    return cubes;
}

// The outputs whose 1s and don't cares hold every row of the cube.
uint32_t Holds(const std::vector<RowValues> &outputs, Pattern cube, int numVar)
{
    uint32_t s = 0;
    for (size_t k = 0; k < outputs.size(); ++k) {
        bool all = true;
        for (int r = 0; r < (1 << numVar) && all; ++r)
            all = !Covers(cube, r) || outputs[k][r] != ValueZero;
        s |= uint32_t(all) << k;
    }
    return s;
}

std::vector<RowValues> RandomOutputs(QRandomGenerator &random, int numVar, int count, int dontCarePercent)
{
    std::vector<RowValues> outputs(count, RowValues(1 << numVar));
    for (RowValues &v : outputs)
        for (uint8_t &x : v)
            x = int(random.bounded(100)) < dontCarePercent ? uint8_t(ValueDontCare) : uint8_t(random.bounded(2));
    return outputs;
}

// Every output's 1s covered by the terms that feed it, and no fed term on a 0.
QString Unsound(const std::vector<RowValues> &outputs, const SharedCover &cover, int numVar)
{
    for (size_t k = 0; k < outputs.size(); ++k) {
        for (int r = 0; r < (1 << numVar); ++r) {
            bool covered = false;
            for (const SharedTerm &t : cover.terms) {
                if (t.outputs[k] != QLatin1Char('1') || !Covers(PatternOfText(t.pattern), r))
                    continue;
                if (outputs[k][r] == ValueZero)
                    return QStringLiteral("%1 feeds output %2 on its 0 at row %3").arg(t.pattern).arg(k).arg(r);
                covered = true;
            }
            if (outputs[k][r] == ValueOne && !covered)
                return QStringLiteral("row %1 of output %2 uncovered").arg(r).arg(k);
        }
    }
    return {};
}

} // namespace

class TestMultiOutput : public QObject {
    Q_OBJECT

private slots:
    void primesAsDefined();
    void sharedCoverIsTheFewest();
    void worked_data();
    void worked();
    void eightInputsEightOutputs();
    void largeCoverSearchReachesTheMinimum();
};

// A cube with its outputs is prime when no cube one literal larger is an
// implicant of all of them; every prime covers a 1 of an output it can feed.
void TestMultiOutput::primesAsDefined()
{
    QRandomGenerator random(31);
    for (int round = 0; round < 60; ++round) {
        const int numVar = 1 + round % 5;
        const std::vector<RowValues> outputs = RandomOutputs(random, numVar, 1 + round % 4, 15);
        std::vector<std::pair<uint16_t, uint16_t>> expected;
        for (Pattern c : AllCubes(numVar)) {
            const uint32_t s = Holds(outputs, c, numVar);
            bool useful = false;
            for (size_t k = 0; k < outputs.size(); ++k)
                for (int r = 0; r < (1 << numVar); ++r)
                    useful = useful || (((s >> k) & 1) && Covers(c, r) && outputs[k][r] == ValueOne);
            bool prime = useful;
            for (int v = 0; v < numVar && prime; ++v) {
                const uint16_t bit = uint16_t(1u << v);
                if (c.dashes & bit)
                    continue;
                const Pattern larger{uint16_t(c.ones & ~bit), uint16_t(c.dashes | bit)};
                prime = (s & ~Holds(outputs, larger, numVar)) != 0;
            }
            if (prime)
                expected.emplace_back(c.ones, c.dashes);
        }
        std::vector<std::pair<uint16_t, uint16_t>> found;
        for (const OutputImplicant &p : MultiOutputPrimes(outputs, numVar)) {
            QCOMPARE(p.outputs, Holds(outputs, p.cube, numVar));
            found.emplace_back(p.cube.ones, p.cube.dashes);
        }
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        QVERIFY2(found == expected, qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

// Small random tables: no subset of the primes covering every output has
// fewer terms, or as many and fewer literals, than the shared cover.
void TestMultiOutput::sharedCoverIsTheFewest()
{
    QRandomGenerator random(32);
    int tried = 0;
    for (int round = 0; tried < 40; ++round) {
        const int numVar = 2 + round % 3;
        const std::vector<RowValues> outputs = RandomOutputs(random, numVar, 2 + round % 3, 10);
        const std::vector<OutputImplicant> primes = MultiOutputPrimes(outputs, numVar);
        if (primes.size() > 16)
            continue;
        ++tried;
        const SharedCover cover = SolveSharedCover(outputs, numVar, DefaultNomVar());
        const QString fault = Unsound(outputs, cover, numVar);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(cover.proven);
        std::pair<int, int> best{1000, 0};
        for (uint32_t subset = 0; subset < (1u << primes.size()); ++subset) {
            bool covers = true;
            for (size_t k = 0; k < outputs.size() && covers; ++k)
                for (int r = 0; r < (1 << numVar) && covers; ++r) {
                    if (outputs[k][r] != ValueOne)
                        continue;
                    bool hit = false;
                    for (size_t i = 0; i < primes.size() && !hit; ++i)
                        hit = ((subset >> i) & 1) && ((primes[i].outputs >> k) & 1) && Covers(primes[i].cube, r);
                    covers = hit;
                }
            if (!covers)
                continue;
            int literals = 0;
            for (size_t i = 0; i < primes.size(); ++i)
                if ((subset >> i) & 1)
                    literals += LiteralCount(primes[i].cube, numVar);
            best = std::min(best, std::pair{std::popcount(subset), literals});
        }
        QCOMPARE((std::pair{int(cover.terms.size()), cover.literals}), best);
    }
}

// Circuits a logic course builds, with their known shared minimum.
void TestMultiOutput::worked_data()
{
    QTest::addColumn<int>("numVar");
    QTest::addColumn<QStringList>("outputs"); // one character per row
    QTest::addColumn<int>("terms");

    // Sum and carry: the parity's four minterms and the majority's three pairs share nothing.
    QTest::newRow("full adder") << 3 << QStringList{"01101001", "00010111"} << 7;
    QTest::newRow("2-to-4 decoder") << 2 << QStringList{"1000", "0100", "0010", "0001"} << 4;
    // Two outputs that are one function need one cover between them.
    QTest::newRow("same function twice") << 3 << QStringList{"01110111", "01110111"} << 2;
    // a·b feeds both outputs; alone each would need it, three terms in all.
    QTest::newRow("shared product") << 3 << QStringList{"00000011", "10000011"} << 2;
    QTest::newRow("don't cares let one term serve") << 2 << QStringList{"0X11", "0011"} << 1;
    QTest::newRow("an output without a 1") << 3 << QStringList{"00000000", "11110000"} << 1;
}

void TestMultiOutput::worked()
{
    QFETCH(int, numVar);
    QFETCH(QStringList, outputs);
    QFETCH(int, terms);
    std::vector<RowValues> values;
    for (const QString &o : outputs) {
        RowValues v;
        for (QChar c : o)
            v.push_back(c == QLatin1Char('1') ? ValueOne : c == QLatin1Char('0') ? ValueZero : ValueDontCare);
        values.push_back(v);
    }
    const SharedCover cover = SolveSharedCover(values, numVar, DefaultNomVar());
    const QString fault = Unsound(values, cover, numVar);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(int(cover.terms.size()), terms);
    QVERIFY(cover.proven);
    for (const SharedTerm &t : cover.terms) {
        QCOMPARE(t.text, ProductText(PatternOfText(t.pattern), numVar, DefaultNomVar()));
        QVERIFY2(t.outputs.contains(QLatin1Char('1')), qPrintable(t.pattern)); // every term feeds something
    }
}

// Beyond the rows one search holds: eight outputs of eight inputs give up to
// two thousand rows; the cover is still sound, and proven where the
// reductions split it into parts the exact step takes.
void TestMultiOutput::eightInputsEightOutputs()
{
    QRandomGenerator random(33);
    for (int round = 0; round < 3; ++round) {
        const std::vector<RowValues> outputs = RandomOutputs(random, 8, 8, 20);
        const SharedCover cover = SolveSharedCover(outputs, 8, DefaultNomVar());
        const QString fault = Unsound(outputs, cover, 8);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(!cover.terms.isEmpty());
    }
}

// The local search for tables too large for the exact step, on random tables
// the exact step can still prove: a valid cover every time, of the proven
// fewest columns (and never fewer), where the greedy start alone has more.
void TestMultiOutput::largeCoverSearchReachesTheMinimum()
{
    QRandomGenerator random(34);
    int greedyShort = 0;
    for (int round = 0; round < 20; ++round) {
        LargeCoverTable table;
        table.rows = 30 + int(random.bounded(20));
        CoverProblem problem;
        for (int c = 0; c < 2 * table.rows; ++c) {
            std::vector<int> rows;
            RowSet set;
            for (int k = 0; k < 2 + int(random.bounded(6)); ++k) {
                const int r = int(random.bounded(table.rows));
                if (!set.test(r))
                    rows.push_back(r);
                set.set(r);
            }
            std::sort(rows.begin(), rows.end());
            table.columns.push_back(rows);
            table.literals.push_back(1 + int(random.bounded(8)));
            problem.columns.push_back(set);
            problem.literals.push_back(table.literals.back());
            problem.rows |= set;
        }
        for (int r = 0; r < table.rows; ++r) // every row in some column
            if (!problem.rows.test(r)) {
                table.columns.push_back({r});
                table.literals.push_back(8);
                RowSet one;
                one.set(r);
                problem.columns.push_back(one);
                problem.literals.push_back(8);
                problem.rows |= one;
            }
        const CoverSolution exact = SolveMinimumCover(problem, CoverCost{1000, 0}, std::chrono::minutes(1));
        QVERIFY(exact.proven);
        const std::vector<int> found = SearchLargeCover(table, 20000, 12345);
        std::vector<int> count(table.rows, 0);
        for (int c : found)
            for (int r : table.columns[c])
                ++count[r];
        QVERIFY(std::all_of(count.begin(), count.end(), [](int n) { return n > 0; }));
        QCOMPARE(int(found.size()), exact.cost.columns);
        greedyShort += int(SearchLargeCover(table, 0, 12345).size()) > exact.cost.columns;
    }
    QVERIFY(greedyShort > 0); // the swaps are what closes the gap
}

QTEST_APPLESS_MAIN(TestMultiOutput)
#include "tst_multioutput.moc"
