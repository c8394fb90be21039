// The fast minimiser: worked examples, the proven minima of the cases file,
// the exact step beside the trials, the one pipeline, and the soundness of
// every result. The trials against the transcription are in tst_trials.
#include "solver.h"
#include "solver_helpers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

using namespace quintora;
using namespace quintora::testing;

class TestSolver : public QObject {
    Q_OBJECT

private slots:
    void levelsOfWorkedExamples_data();
    void levelsOfWorkedExamples();
    void allOnesOfEightVariables();
    void isolatedRows();
    void reachesProvenMinimum_data();
    void reachesProvenMinimum();
    void minimalProductOfExchangedCases_data();
    void minimalProductOfExchangedCases();
    void exactStepMendsRedundantTerm();
    void exactStepOutOfTimeKeepsTrialResult();
    void randomResultsAreSound();
    void termNotation_data();
    void termNotation();
    void solutionLists();
    void solveFunctionParts();
    void solveEachAsAlone();
    void exactAloneEdgeCases_data();
    void exactAloneEdgeCases();
};

void TestSolver::levelsOfWorkedExamples_data()
{
    QTest::addColumn<int>("numVar");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("mergedLevel1");
    QTest::addColumn<QStringList>("mergedLevel2");
    QTest::addColumn<QStringList>("primeLevel0");
    QTest::addColumn<QStringList>("primeLevel1");
    QTest::addColumn<QStringList>("primeLevel2");

    QTest::newRow("rows 0 1 2 5 6 7") << 3 << "11100111"
        << QStringList{"00-", "0-0", "-01", "-10", "1-1", "11-"} << QStringList{}
        << QStringList{} << QStringList{"00-", "0-0", "-01", "-10", "1-1", "11-"} << QStringList{};
    // The square comes out of two merges and stays once.
    QTest::newRow("rows 0 to 3") << 3 << "11110000"
        << QStringList{"00-", "0-0", "0-1", "01-"} << QStringList{"0--"}
        << QStringList{} << QStringList{} << QStringList{"0--"};
    // A pattern made only of don't cares survives as a prime implicant.
    QTest::newRow("X pair beside a 1") << 3 << "1000XX00"
        << QStringList{"-00", "10-"} << QStringList{}
        << QStringList{} << QStringList{"-00", "10-"} << QStringList{};
}

void TestSolver::levelsOfWorkedExamples()
{
    QFETCH(int, numVar);
    QFETCH(QString, values);
    SolverState s;
    s.NumVar = numVar;
    ReadRows(s, ValuesOf(values));
    for (int k = 0; k < 8; ++k)
        MergeLevel(s, k);
    QFETCH(QStringList, mergedLevel1);
    QFETCH(QStringList, mergedLevel2);
    QCOMPARE(LevelTexts(s, 1), mergedLevel1);
    QCOMPARE(LevelTexts(s, 2), mergedLevel2);
    MarkCoveredImplicants(s);
    CompactLevels(s);
    QFETCH(QStringList, primeLevel0);
    QFETCH(QStringList, primeLevel1);
    QFETCH(QStringList, primeLevel2);
    QCOMPARE(LevelTexts(s, 0), primeLevel0);
    QCOMPARE(LevelTexts(s, 1), primeLevel1);
    QCOMPARE(LevelTexts(s, 2), primeLevel2);
}

void TestSolver::allOnesOfEightVariables()
{
    SolverState s;
    s.NumVar = 8;
    const RowValues values(256, ValueOne);
    ReadRows(s, values);
    for (int k = 0; k < 8; ++k)
        MergeLevel(s, k);
    QCOMPARE(s.Levels[1].size(), size_t(1024));
    MarkCoveredImplicants(s);
    CompactLevels(s);
    for (int k = 0; k < 8; ++k)
        QVERIFY2(s.Levels[k].empty(), qPrintable(QString::number(k)));
    QCOMPARE(LevelTexts(s, 8), QStringList{"--------"});

    LcgRandom random(7);
    ProgressLog log;
    const SolveOutcome outcome = MinimalSum(values, 8, random, log.fn());
    QCOMPARE(Texts(outcome.terms, 8), QStringList{"--------"});
    QCOMPARE(log.events.size(), TrialCount(8) + 1);
    QCOMPARE(log.events.last().BestTermCount, 1);
}

void TestSolver::isolatedRows()
{
    // No two rows are neighbours: every trial ends at once, and the level-0
    // step adds the four rows in ascending order.
    const RowValues values = ValuesWithOnes(3, {1, 2, 4, 7});
    SolverState s;
    s.NumVar = 3;
    BuildPrimeImplicants(s, values);
    QCOMPARE(TopLevel(s), 0);
    LcgRandom random(1);
    ProgressLog log;
    CoverSearch(s, random, log.fn());
    QCOMPARE(s.BestTermCount, 0);
    QCOMPARE(s.TrialsDone, 65);
    QCOMPARE(log.events.first().BestTermCount, 0);
    ExactCover(s);
    AddIsolatedRows(s, values, log.fn());
    QCOMPARE(Texts(s.BestTerms, 3), (QStringList{"001", "010", "100", "111"}));
    QCOMPARE(s.BestTermCount, 4);
    QCOMPARE(log.events.last().BestTermCount, 4);

    // An isolated don't care is never part of the result.
    const RowValues withX = ValuesOf("01X00001");
    SolverState t;
    t.NumVar = 3;
    BuildPrimeImplicants(t, withX);
    CoverSearch(t, random);
    AddIsolatedRows(t, withX);
    QCOMPARE(Texts(t.BestTerms, 3), (QStringList{"001", "111"}));
}

void TestSolver::reachesProvenMinimum_data()
{
    QTest::addColumn<int>("numVar");
    QTest::addColumn<QList<int>>("ones");
    QTest::addColumn<QList<int>>("dontCares");
    QTest::addColumn<int>("minTerms");
    QTest::addColumn<int>("minLiterals");
    QFile file(QStringLiteral(QUINTORA_CASES_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray cases = QJsonDocument::fromJson(file.readAll()).array();
    QVERIFY(!cases.isEmpty());
    auto ints = [](const QJsonValue &v) {
        QList<int> list;
        for (const QJsonValue &x : v.toArray())
            list << x.toInt();
        return list;
    };
    for (const QJsonValue &v : cases) {
        const QJsonObject o = v.toObject();
        QTest::newRow(qPrintable(o["name"].toString()))
            << o["n"].toInt() << ints(o["ones"]) << ints(o["dcs"]) << o["min_terms"].toInt()
            << o["min_literals"].toInt();
    }
}

void TestSolver::reachesProvenMinimum()
{
    QFETCH(int, numVar);
    QFETCH(QList<int>, ones);
    QFETCH(QList<int>, dontCares);
    QFETCH(int, minTerms);
    QFETCH(int, minLiterals);
    RowValues values(RowCount(numVar), ValueZero);
    for (int r : ones)
        values[r] = ValueOne;
    for (int r : dontCares)
        values[r] = ValueDontCare;
    if (ones.isEmpty()) {
        QCOMPARE(minTerms, 0); // the window refuses to solve such a function
        return;
    }
    // A few seeds: the exact step must reach the minimum whatever the trials found.
    for (uint32_t seed : {1u, 2u, 3u}) {
        LcgRandom random(seed);
        const SolveOutcome outcome = MinimalSum(values, numVar, random, {}, {kNoRush});
        QVERIFY(outcome.exact.proven);
        QCOMPARE(int(outcome.terms.size()), minTerms);
        QCOMPARE(LiteralCount(outcome.terms, numVar), minLiterals);
        const QString fault = Unsound(values, numVar, outcome.terms);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    // The exact step alone reaches the same minimum, proven, without a draw.
    CountingRandom counting;
    const SolveOutcome alone = MinimalSum(values, numVar, counting, {}, {kNoRush, 0, false});
    QVERIFY(alone.exact.proven);
    QCOMPARE(counting.draws, 0);
    QCOMPARE(int(alone.terms.size()), minTerms);
    QCOMPARE(LiteralCount(alone.terms, numVar), minLiterals);
    const QString fault = Unsound(values, numVar, alone.terms);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// The cases again with their 0s and 1s exchanged: the minimal product of sums
// of the exchanged function groups the original 1s, so it has the proven
// minimum's counts, and each sum is 0 on exactly the rows it groups.
void TestSolver::minimalProductOfExchangedCases_data() { reachesProvenMinimum_data(); }

void TestSolver::minimalProductOfExchangedCases()
{
    QFETCH(int, numVar);
    QFETCH(QList<int>, ones);
    QFETCH(QList<int>, dontCares);
    QFETCH(int, minTerms);
    QFETCH(int, minLiterals);
    RowValues exchanged(RowCount(numVar), ValueOne);
    for (int r : ones)
        exchanged[r] = ValueZero;
    for (int r : dontCares)
        exchanged[r] = ValueDontCare;
    SolvedFunction solved = DescribeSolution(exchanged, numVar, DefaultNomVar(), SolveOutcome{});
    LcgRandom random(5);
    AddMinimalProduct(solved, random, {kNoRush});
    QVERIFY(solved.productProven);
    if (ones.isEmpty()) { // no 0 to group: the empty product
        QCOMPARE(solved.sums.size(), 1);
        QCOMPARE(solved.sums[0].caption, QStringLiteral("1"));
        return;
    }
    QCOMPARE(int(solved.sums.size()), minTerms);
    int literals = 0;
    QList<bool> zero(RowCount(numVar), false);
    for (const SolvedTerm &sum : solved.sums) {
        literals += int(sum.cells.size() - sum.cells.count(QLatin1Char('-')));
        // The caption says the same: "0" for no literal, else one per "+" and one more.
        QCOMPARE(sum.caption == QLatin1String("0") ? 0 : int(sum.caption.count(QLatin1Char('+'))) + 1,
                 int(sum.cells.size() - sum.cells.count(QLatin1Char('-'))));
        for (int r = 0; r < RowCount(numVar); ++r) {
            if (TermCovers(r, sum.cells, numVar)) {
                QVERIFY2(exchanged[r] != ValueOne, qPrintable(sum.caption + QStringLiteral(" is 0 on a 1")));
                zero[r] = true;
            }
        }
    }
    QCOMPARE(literals, minLiterals);
    for (int r : ones)
        QVERIFY2(zero[r], qPrintable(QStringLiteral("row %1 is not 0").arg(r)));
}

void TestSolver::exactStepMendsRedundantTerm()
{
    // Every trial takes the middle square first, which the four essential
    // terms make redundant.
    const RowValues values = ValuesWithOnes(4, {1, 5, 6, 7, 11, 12, 13, 15});
    SolverState s;
    s.NumVar = 4;
    BuildPrimeImplicants(s, values);
    LcgRandom random(3);
    CoverSearch(s, random);
    QCOMPARE(s.BestTermCount, 5);
    QCOMPARE(PatternText(s.BestTerms.front(), 4), QStringLiteral("-1-1"));
    ProgressLog log;
    const ExactResult exact = ExactCover(s, log.fn());
    QVERIFY(exact.improved);
    QVERIFY(exact.proven);
    QCOMPARE(s.BestTermCount, 4);
    // Highest level first, each level in its own order.
    QCOMPARE(Texts(s.BestTerms, 4), (QStringList{"0-01", "011-", "1-11", "110-"}));
    QCOMPARE(log.events.size(), 1);
    QCOMPARE(log.events[0].BestTermCount, 4);
    QVERIFY(log.events[0].BestCountChanged);

    // Already minimal: nothing changes and nothing is reported.
    ProgressLog again;
    const ExactResult second = ExactCover(s, again.fn());
    QVERIFY(!second.improved);
    QVERIFY(second.proven);
    QVERIFY(again.events.isEmpty());
}

void TestSolver::exactStepOutOfTimeKeepsTrialResult()
{
    // Rows with three to five bits set: 560 prime implicants, none essential.
    RowValues values(256, ValueZero);
    for (int r = 0; r < 256; ++r)
        if (std::popcount(unsigned(r)) >= 3 && std::popcount(unsigned(r)) <= 5)
            values[r] = ValueOne;
    SolverState s;
    s.NumVar = 8;
    BuildPrimeImplicants(s, values);
    LcgRandom random(5);
    CoverSearch(s, random);
    const int trialCount = s.BestTermCount;
    const int trialLiterals = LiteralCount(s.BestTerms, 8);
    // No time, and none past it for the fewest literals.
    ExactLimits noTime{std::chrono::milliseconds(0)};
    noTime.tuning.literalShare = 0;
    const ExactResult exact = ExactCover(s, {}, noTime);
    QVERIFY(!exact.proven);
    QVERIFY(s.BestTermCount < trialCount
            || (s.BestTermCount == trialCount && LiteralCount(s.BestTerms, 8) <= trialLiterals));
    const QString fault = Unsound(values, 8, s.BestTerms);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestSolver::randomResultsAreSound()
{
    QRandomGenerator gen(77);
    for (int i = 0; i < 300; ++i) {
        const int numVar = 3 + i % 6;
        RowValues values = RandomFunction(gen, numVar);
        if (!HasOne(values))
            continue;
        SolverState s;
        s.NumVar = numVar;
        BuildPrimeImplicants(s, values);
        LcgRandom random(gen.generate());
        CoverSearch(s, random);
        const int trialTerms = s.BestTermCount;
        const int trialLiterals = LiteralCount(s.BestTerms, numVar);
        const ExactResult exact = ExactCover(s, {}, {kNoRush});
        QVERIFY(exact.proven);
        // Only a strictly better cover replaces the trials' result.
        if (exact.improved)
            QVERIFY(s.BestTermCount < trialTerms
                    || (s.BestTermCount == trialTerms && LiteralCount(s.BestTerms, numVar) < trialLiterals));
        else
            QCOMPARE(s.BestTermCount, trialTerms);
        AddIsolatedRows(s, values);
        QCOMPARE(int(s.BestTerms.size()), s.BestTermCount);
        const QString fault = Unsound(values, numVar, s.BestTerms);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("case %1: %2").arg(i).arg(fault)));
    }
}

void TestSolver::termNotation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("numVar");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("minterm 5") << "min" << 3 << "5" << QString::fromUtf8("a·|b·c");
    QTest::newRow("minterm 0") << "min" << 3 << "0" << QString::fromUtf8("|a·|b·|c");
    QTest::newRow("maxterm 2") << "max" << 3 << "2" << "a+|b+c";
    QTest::newRow("maxterm 255") << "max" << 8 << "255" << "|a+|b+|c+|d+|e+|f+|g+|h";
    QTest::newRow("product 1-0") << "product" << 3 << "1-0" << QString::fromUtf8("a·|c");
    QTest::newRow("product ---") << "product" << 3 << "---" << "1";
    QTest::newRow("product one literal") << "product" << 5 << "---0-" << "|d";
}

void TestSolver::termNotation()
{
    QFETCH(QString, kind);
    QFETCH(int, numVar);
    QFETCH(QString, input);
    QFETCH(QString, text);
    const VarNames names = DefaultNomVar();
    if (kind == QLatin1String("min"))
        QCOMPARE(MintermText(input.toInt(), numVar, names), text);
    else if (kind == QLatin1String("max"))
        QCOMPARE(MaxtermText(input.toInt(), numVar, names), text);
    else
        QCOMPARE(ProductText(PatternOfText(input), numVar, names), text);
    // The middle dot is one character.
    if (text.contains(QChar(0x00B7)))
        QCOMPARE(text.toUtf8().size(), text.size() + text.count(QChar(0x00B7)));
}

void TestSolver::solutionLists()
{
    VarNames names = DefaultNomVar();
    names[0] = QStringLiteral("x");
    names[2] = QString(QChar(0x00F1)); // a name from a file may be any character
    const RowValues values = ValuesOf("1X0X1100");
    const SolutionLists lists =
        BuildSolutionLists(values, 3, names, {PatternOfText(QStringLiteral("-0-")), PatternOfText(QStringLiteral("---"))});
    const QString n = names[2];
    QCOMPARE(lists.minterms, (QStringList{QString::fromUtf8("|x·|b·|") + n, QString::fromUtf8("x·|b·|") + n,
                                          QString::fromUtf8("x·|b·") + n}));
    QCOMPARE(lists.maxterms, (QStringList{"x+|b+" + n, "|x+|b+" + n, "|x+|b+|" + n}));
    QCOMPARE(lists.karnaugh, (QStringList{"|b", "1"}));
}

// The one pipeline the window, the command-line tool and the benchmark share.
// The product's trials draw after the sum's, so leaving it out changes no term
// of the sum; a minimal form the exact step could not prove says so on its
// branch, the canonical lists never do.
void TestSolver::solveFunctionParts()
{
    RowValues values(256, ValueZero);
    for (int r = 0; r < 256; ++r)
        if (std::popcount(unsigned(r)) >= 3 && std::popcount(unsigned(r)) <= 5)
            values[r] = ValueOne;
    values[0] = ValueDontCare;
    const VarNames names = DefaultNomVar();
    // One node, and none past it for the fewest literals: the exact step stops
    // short of any proof the same way in both solves. (A budget of no time is
    // not the same twice: each run of weights still gets a millisecond, in
    // which a slow build, or one with the runs' floors remembered from the
    // first solve, gets further.)
    ExactLimits oneNode{std::chrono::minutes(1), 1};
    oneNode.tuning.literalShare = 0;
    LcgRandom first(11), second(11);
    const SolvedFunction whole = SolveFunction(values, 8, names, first, oneNode);
    const SolvedFunction sumOnly = SolveFunction(values, 8, names, second, oneNode, {}, SolveParts::SumOnly);
    QCOMPARE(sumOnly.karnaugh.size(), whole.karnaugh.size());
    for (qsizetype i = 0; i < whole.karnaugh.size(); ++i)
        QCOMPARE(sumOnly.karnaugh[i].cells, whole.karnaugh[i].cells);
    QVERIFY(sumOnly.sums.isEmpty());
    QVERIFY(!whole.sums.isEmpty());
    QCOMPARE(whole.minterms.size(), 182);
    QCOMPARE(whole.maxterms.size(), 73);

    const QList<SolutionBranch> branches = SolutionBranches(whole);
    QCOMPARE(branches.size(), 4);
    const QStringList captions{kSopCaption, kPosCaption, kKarnaughCaption, kKarnaughPosCaption};
    const QList<qsizetype> sizes{whole.minterms.size(), whole.maxterms.size(), whole.karnaugh.size(), whole.sums.size()};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(branches[i].caption, captions[i]);
        QCOMPARE(branches[i].terms.size(), sizes[i]);
        QCOMPARE(branches[i].sums, i % 2 == 1);
    }
    QVERIFY(branches[0].proven && branches[1].proven);
    QVERIFY(!whole.proven); // stopped at its first node: unproven
    QCOMPARE(branches[2].proven, whole.proven);
    QCOMPARE(branches[3].proven, whole.productProven);
}

// The outputs of a file solved two at a time: each exactly as alone, from
// its own random source, whichever thread takes it.
void TestSolver::solveEachAsAlone()
{
    QRandomGenerator gen(91);
    std::vector<RowValues> outputs(5, RowValues(128));
    for (RowValues &v : outputs)
        for (uint8_t &x : v)
            x = gen.bounded(10) < 2 ? uint8_t(ValueDontCare) : uint8_t(gen.bounded(2));
    outputs[3].assign(128, ValueZero); // no 1: an empty sum
    const std::vector<SolvedFunction> each =
        SolveEach(outputs, 7, DefaultNomVar(), [] { return std::make_unique<LcgRandom>(4); }, {kNoRush});
    QCOMPARE(each.size(), outputs.size());
    for (size_t k = 0; k < outputs.size(); ++k) {
        LcgRandom random(4);
        const SolvedFunction alone = SolveFunction(outputs[k], 7, DefaultNomVar(), random, {kNoRush});
        QCOMPARE(each[k].values, outputs[k]);
        QCOMPARE(each[k].karnaugh.size(), alone.karnaugh.size());
        for (qsizetype i = 0; i < alone.karnaugh.size(); ++i)
            QCOMPARE(each[k].karnaugh[i].cells, alone.karnaugh[i].cells);
        QCOMPARE(each[k].sums.size(), alone.sums.size());
        for (qsizetype i = 0; i < alone.sums.size(); ++i)
            QCOMPARE(each[k].sums[i].cells, alone.sums[i].cells);
        QVERIFY(each[k].proven && each[k].productProven);
    }
    QVERIFY(each[3].karnaugh.isEmpty());
}

// Where the exact step has little or nothing to search: every row isolated
// (no candidate at all), one row, one candidate covering all, isolated rows
// beside groups. The exact step alone gives what the whole solve gives.
void TestSolver::exactAloneEdgeCases_data()
{
    QTest::addColumn<int>("numVar");
    QTest::addColumn<QString>("values");
    QTest::newRow("parity of three: every row isolated") << 3 << QStringLiteral("01101001");
    QTest::newRow("one row") << 4 << QStringLiteral("0000000000100000");
    QTest::newRow("no 1, a don't care") << 3 << QStringLiteral("000X0000");
    QTest::newRow("all ones") << 8 << QString(256, QLatin1Char('1'));
    QTest::newRow("isolated rows beside groups") << 4 << QStringLiteral("1001011000001111");
    QTest::newRow("don't cares join isolated rows") << 4 << QStringLiteral("1X01X11000X0111X");
}

void TestSolver::exactAloneEdgeCases()
{
    QFETCH(int, numVar);
    QFETCH(QString, values);
    const RowValues v = ValuesOf(values);
    LcgRandom random(3);
    const SolveOutcome whole = MinimalSum(v, numVar, random, {}, {kNoRush});
    CountingRandom counting;
    const SolveOutcome alone = MinimalSum(v, numVar, counting, {}, {kNoRush, 0, false});
    QCOMPARE(counting.draws, 0);
    QVERIFY(alone.exact.proven && whole.exact.proven);
    QCOMPARE(alone.terms.size(), whole.terms.size());
    QCOMPARE(LiteralCount(alone.terms, numVar), LiteralCount(whole.terms, numVar));
    const QString fault = Unsound(v, numVar, alone.terms);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_APPLESS_MAIN(TestSolver)
#include "tst_solver.moc"
