// The randomised trials against the literal string transcription of the
// search, draw for draw, and the states the trials keep, which must change no
// pick of any trial.
#include "solver.h"
#include "solver_helpers.h"
#include "transcription.h"

#include <QTest>

#include <bit>

using namespace quintora;
using namespace quintora::testing;

class TestTrials : public QObject {
    Q_OBJECT

private slots:
    void agreesWithTranscription_data();
    void agreesWithTranscription();
    void agreesOnLargeLevels_data();
    void agreesOnLargeLevels();
    void keptStatesChangeNoPick_data();
    void keptStatesChangeNoPick();
};

void TestTrials::agreesWithTranscription_data()
{
    QTest::addColumn<int>("numVar");
    QTest::addColumn<int>("functions");
    // The transcription recounts every candidate against every row after each
    // pick, so the larger sizes get fewer (and sparser) functions.
    QTest::newRow("3") << 3 << 60;
    QTest::newRow("4") << 4 << 60;
    QTest::newRow("5") << 5 << 40;
    QTest::newRow("6") << 6 << 15;
    QTest::newRow("7") << 7 << 4;
    QTest::newRow("8") << 8 << 2;
}

void TestTrials::agreesWithTranscription()
{
    QFETCH(int, numVar);
    QFETCH(int, functions);
    QRandomGenerator gen(1000 + numVar);
    for (int f = 0; f < functions; ++f) {
        RowValues values = RandomFunction(gen, numVar);
        if (numVar >= 7) // keep the literal search affordable
            for (auto &v : values)
                if (v == ValueOne && gen.bounded(3) != 0)
                    v = ValueZero;
        if (!HasOne(values))
            values[gen.bounded(RowCount(numVar))] = ValueOne;
        const QStringList cells = CellsOf(values);
        const uint32_t seed = gen.generate();
        const QByteArray where = QStringLiteral("function %1, seed %2").arg(f).arg(seed).toLatin1();

        reference::State ref;
        ref.NumVar = numVar;
        reference::BuildPrimeImplicants(ref, cells);
        SolverState s;
        s.NumVar = numVar;
        BuildPrimeImplicants(s, values);
        for (int k = 0; k < kLevelCount; ++k)
            QVERIFY2(LevelTexts(s, k) == ref.Levels[k], where.constData());

        LcgRandom refRandom(seed), random(seed);
        ProgressLog refLog, log;
        reference::CoverSearch(ref, refRandom, refLog.fn());
        CoverSearch(s, random, log.fn());
        QVERIFY2(Texts(s.BestTerms, numVar) == ref.BestTerms, where.constData());
        QCOMPARE(s.BestTermCount, ref.BestTermCount);
        QCOMPARE(s.TrialsDone, ref.TrialsDone);
        // Same draws consumed, so the generators end in the same state.
        QCOMPARE(random.Seed(), refRandom.Seed());
        QCOMPARE(log.Reported(), refLog.Reported());

        reference::AddIsolatedRows(ref, cells);
        AddIsolatedRows(s, values);
        QVERIFY2(Texts(s.BestTerms, numVar) == ref.BestTerms, where.constData());
        QCOMPARE(s.BestTermCount, ref.BestTermCount);
    }
}

void TestTrials::agreesOnLargeLevels_data()
{
    // Eight variables, where levels hold hundreds of candidates (counted in
    // groups of blocks with a masked tail) and counts can pass 127 (wider
    // counters): a few trials each, since the transcription is slow here.
    QTest::addColumn<RowValues>("values");
    RowValues sym(256, ValueZero);
    for (int r = 0; r < 256; ++r)
        if (std::popcount(unsigned(r)) >= 3 && std::popcount(unsigned(r)) <= 5)
            sym[r] = ValueOne;
    QTest::newRow("560 candidates in one level") << sym;
    QRandomGenerator gen(31);
    RowValues half(256, ValueZero);
    for (int r = 0; r < 256; ++r)
        half[r] = (r & 0x80) ? ValueOne : gen.bounded(100) < 40 ? ValueOne : gen.bounded(3) == 0 ? ValueDontCare : ValueZero;
    QTest::newRow("a term over 128 rows holding 1") << half;
    for (int i = 0; i < 3; ++i) {
        RowValues values(256, ValueZero);
        for (auto &v : values)
            v = gen.bounded(100) < 45 ? ValueOne : gen.bounded(4) == 0 ? ValueDontCare : ValueZero;
        QTest::newRow(qPrintable(QStringLiteral("random %1").arg(i))) << values;
    }
}

void TestTrials::agreesOnLargeLevels()
{
    QFETCH(RowValues, values);
    constexpr int kTrials = 12;
    reference::State ref;
    ref.NumVar = 8;
    reference::BuildPrimeImplicants(ref, CellsOf(values));
    SolverState s;
    s.NumVar = 8;
    BuildPrimeImplicants(s, values);
    LcgRandom refRandom(17), random(17);
    ProgressLog refLog, log;
    reference::CoverSearch(ref, refRandom, refLog.fn(), kTrials);
    CoverSearch(s, random, log.fn(), kTrials);
    QCOMPARE(Texts(s.BestTerms, 8), ref.BestTerms);
    QCOMPARE(s.TrialsDone, kTrials);
    QCOMPARE(random.Seed(), refRandom.Seed());
    QCOMPARE(log.events.size(), refLog.events.size());
    for (int i = 0; i < log.events.size(); ++i)
        QCOMPARE(log.events[i].BestTermCount, refLog.events[i].BestTermCount);
}

void TestTrials::keptStatesChangeNoPick_data()
{
    // The trials take states kept from earlier ones (TrialReuse): each run
    // is checked against one that keeps none, trial for trial.
    QTest::addColumn<RowValues>("values");
    QTest::addColumn<int>("numVar");
    QTest::addColumn<double>("mostOutcomes");
    QTest::addColumn<int>("mostBytes");
    const TrialReuse usual;
    QRandomGenerator gen(77);
    auto random = [&](int numVar, int onePercent, int dcPercent) {
        RowValues values(RowCount(numVar));
        for (auto &v : values) {
            const int roll = gen.bounded(100);
            v = roll < onePercent ? ValueOne : roll < onePercent + dcPercent ? ValueDontCare : ValueZero;
        }
        return values;
    };
    const RowValues dense = random(8, 90, 0), dontCares = random(8, 60, 35), small = random(5, 50, 20);
    RowValues wide(256, ValueZero); // a term over 128 rows holding 1: counts past a byte
    for (int r = 0; r < 256; ++r)
        wide[r] = (r & 0x80) ? ValueOne : gen.bounded(100) < 40 ? ValueOne : ValueDontCare;
    RowValues symmetric(256, ValueZero); // 560 candidates in one level: ties counted by groups of blocks
    for (int r = 0; r < 256; ++r)
        if (std::popcount(unsigned(r)) >= 3 && std::popcount(unsigned(r)) <= 5)
            symmetric[r] = ValueOne;
    const int usualBytes = static_cast<int>(usual.mostBytes);
    QTest::newRow("dense, as the program keeps them") << dense << 8 << usual.mostOutcomes << usualBytes;
    QTest::newRow("don't cares, as the program keeps them") << dontCares << 8 << usual.mostOutcomes << usualBytes;
    QTest::newRow("five variables") << small << 5 << usual.mostOutcomes << usualBytes;
    QTest::newRow("wide counts") << wide << 8 << usual.mostOutcomes << usualBytes;
    QTest::newRow("a level of 560, every state kept") << symmetric << 8 << 1e300 << usualBytes;
    // Room for a few states only: they fill up in the middle of a trial.
    QTest::newRow("dense, room for a few") << dense << 8 << 1e300 << 4096;
    QTest::newRow("don't cares, every state kept") << dontCares << 8 << 1e300 << (64 << 20);
}

void TestTrials::keptStatesChangeNoPick()
{
    QFETCH(RowValues, values);
    QFETCH(int, numVar);
    QFETCH(double, mostOutcomes);
    QFETCH(int, mostBytes);
    SolverState kept, plain;
    kept.NumVar = plain.NumVar = numVar;
    BuildPrimeImplicants(kept, values);
    BuildPrimeImplicants(plain, values);
    LcgRandom keptRandom(2026), plainRandom(2026);
    ProgressLog keptLog, plainLog;
    const size_t states = CoverSearch(kept, keptRandom, keptLog.fn(), 0, TrialReuse{mostOutcomes, size_t(mostBytes)});
    QCOMPARE(CoverSearch(plain, plainRandom, plainLog.fn(), 0, TrialReuse{mostOutcomes, 0}), size_t{0});
    QVERIFY(states > 1); // states were kept, or this shows nothing
    QCOMPARE(Texts(kept.BestTerms, numVar), Texts(plain.BestTerms, numVar));
    QCOMPARE(kept.TrialsDone, plain.TrialsDone);
    QCOMPARE(keptRandom.Seed(), plainRandom.Seed());
    QCOMPARE(keptLog.Reported(), plainLog.Reported());
}

QTEST_APPLESS_MAIN(TestTrials)
#include "tst_trials.moc"
