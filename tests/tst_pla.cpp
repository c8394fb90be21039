// PLA files: reading the types f, fd, fr and fdr with any number of outputs,
// refusing what is not a valid PLA of 1 to 8 inputs, opening one for the
// window, and writing files that read back the same.
#include "functionfile.h"
#include "pla.h"
#include "solver.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace quintora;

class TestPla : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void readsSeveralOutputs_data();
    void readsSeveralOutputs();
    void opensForTheWindowOrForAll_data();
    void opensForTheWindowOrForAll();
    void writtenTableReadsBack();
    void writtenFunctionReadsBack();
    void writtenSumReadsBack();
};

void TestPla::reads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("names"); // the first numVar names

    QTest::newRow("fd by default, don't cares") << QByteArray(".i 3\n.o 1\n1-1 1\n000 -\n.e\n") << "X0000101" << "abc";
    QTest::newRow("type f ignores 0 and -") << QByteArray(".i 3\n.o 1\n.type f\n11- 1\n000 0\n001 -\n") << "00000011"
                                            << "abc";
    QTest::newRow("type fr: unset rows are free") << QByteArray(".i 3\n.o 1\n.type fr\n11- 1\n0-- 0\n") << "0000XX11"
                                                  << "abc";
    QTest::newRow("names from .ilb, comments, no blank before the output")
        << QByteArray("# made by hand\n.i 4\n.o 1\n.ilb p Q r s # names\n.ob out\n.p 1\n--11 1\n.end\n")
        << "0001000100010001" << "pQrs";
    QTest::newRow("names not single letters: a to h") << QByteArray(".i 3\n.o 1\n.ilb x1 y z\n111 1\n") << "00000001"
                                                       << "abc";
    QTest::newRow("names repeated: a to h") << QByteArray(".i 3\n.o 1\n.ilb x x z\n111 1\n") << "00000001" << "abc";
    QTest::newRow("eight inputs") << QByteArray(".i 8\n.o 1\n1------- 1\n") << QString(128, QLatin1Char('0')) + QString(128, QLatin1Char('1'))
                                  << "abcdefgh";
    QTest::newRow("no cube: all 0") << QByteArray(".i 3\n.o 1\n.e\n") << "00000000" << "abc";
    // What the best-known minimiser writes with -o fd: a 1 and a don't care
    // of the same row make it a don't care.
    QTest::newRow("fd: 1 and don't care overlap") << QByteArray(".i 3\n.o 1\n.type fd\n1-1 1\n111 -\n") << "0000010X"
                                                  << "abc";
    QTest::newRow("fdr: don't cares win, unset rows free")
        << QByteArray(".i 3\n.o 1\n.type fdr\n11- 1\n0-- 0\n111 -\n") << "0000XX1X" << "abc";
    QTest::newRow("fd: 0 and ~ say nothing") << QByteArray(".i 3\n.o 1\n11- 1\n111 0\n110 ~\n") << "00000011" << "abc";
    QTest::newRow("one input") << QByteArray(".i 1\n.o 1\n1 1\n") << "01" << "a";
    QTest::newRow("r: the 1s are what is not 0") << QByteArray(".i 3\n.o 1\n.type r\n0-- 0\n111 1\n") << "00001111"
                                                 << "abc";
    QTest::newRow("dr: the 1s are what is neither 0 nor -") << QByteArray(".i 3\n.o 1\n.type dr\n0-- 0\n11- -\n")
                                                            << "000011XX" << "abc";
    QTest::newRow("4 for 1, 2 for -, 3 for ~") << QByteArray(".i 3\n.o 1\n.type fdr\n0-- 0\n11- 2\n100 4\n101 3\n")
                                               << "00001XXX" << "abc";
}

void TestPla::reads()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, values);
    QFETCH(QString, names);
    const PlaRead read = ParsePla(text);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.file.values, values);
    QCOMPARE(read.file.numVar, int(names.size()));
    QString first;
    for (int i = 0; i < read.file.numVar; ++i)
        first += read.file.names[i];
    QCOMPARE(first, names);
    // All eight names stay different ASCII letters, so the function saves as a data file.
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j)
            QVERIFY(read.file.names[i] != read.file.names[j]);
}

void TestPla::refuses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("says");

    QTest::newRow("nine inputs") << QByteArray(".i 9\n.o 1\n") << "9 entradas";
    QTest::newRow("no input") << QByteArray(".i 0\n.o 1\n") << "0 entradas";
    QTest::newRow("33 outputs") << QByteArray(".i 3\n.o 33\n") << "33 salidas";
    QTest::newRow("no output") << QByteArray(".i 3\n.o 0\n") << "0 salidas";
    QTest::newRow(".o without a number") << QByteArray(".i 3\n.o x\n") << ".o sin";
    QTest::newRow("cube without its second output") << QByteArray(".i 3\n.o 2\n111 1\n") << "3 entradas y 2 salidas";
    QTest::newRow("bad character in a cube") << QByteArray(".i 3\n.o 1\n1x1 1\n") << "no v\u00e1lido";
    QTest::newRow("bad output") << QByteArray(".i 3\n.o 1\n111 x\n") << "salida";
    QTest::newRow("cube too narrow") << QByteArray(".i 4\n.o 1\n111 1\n") << "4 entradas y una salida";
    QTest::newRow("cube too wide") << QByteArray(".i 3\n.o 1\n1111 1\n") << "3 entradas y una salida";
    QTest::newRow("1 and 0 in fr") << QByteArray(".i 3\n.o 1\n.type fr\n1-1 1\n1-- 0\n")
                                   << "la fila 5 es 1 y 0 (l\u00ednea 5)";
    QTest::newRow("1 and 0 in fdr, second output")
        << QByteArray(".i 3\n.o 2\n.ob p q\n.type fdr\n1-1 11\n1-- -0\n") << "la fila 5 de la salida \u00abq\u00bb es 1 y 0 (l\u00ednea 6)";
    QTest::newRow("unknown type") << QByteArray(".i 3\n.o 1\n.type fx\n") << "fx";
    QTest::newRow("unknown directive") << QByteArray(".i 3\n.o 1\n.phase 1\n") << ".phase";
    QTest::newRow("cube before .i") << QByteArray("111 1\n.i 3\n") << "antes de .i";
    QTest::newRow("no .i") << QByteArray(".o 1\n") << "falta .i";
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n", 8) << "no v\u00e1lido";
}

void TestPla::refuses()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, says);
    const PlaRead read = ParsePla(text);
    QVERIFY(!read.ok);
    QVERIFY2(read.error.startsWith(QStringLiteral("Fichero PLA no v\u00e1lido: ")), qPrintable(read.error));
    QVERIFY2(read.error.contains(says), qPrintable(read.error));
}

void TestPla::readsSeveralOutputs_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("outputNames");

    QTest::newRow("half adder with names, fd") << QByteArray(".i 2\n.o 3\n.ilb x y\n.ob s c d\n01 100\n10 100\n11 01-\n")
                                               << QStringList{"0110", "0001", "000X"} << QStringList{"s", "c", "d"};
    QTest::newRow("no .ob: f0, f1") << QByteArray(".i 3\n.o 2\n.type f\n1-- 10\n--1 01\n")
                                    << QStringList{"00001111", "01010101"} << QStringList{"f0", "f1"};
    QTest::newRow(".ob of another count: made up") << QByteArray(".i 2\n.o 2\n.ob s\n11 11\n")
                                                   << QStringList{"0001", "0001"} << QStringList{"f0", "f1"};
    QTest::newRow("fr, each output its own free rows") << QByteArray(".i 2\n.o 2\n.type fr\n00 10\n11 01\n")
                                                       << QStringList{"1XX0", "0XX1"} << QStringList{"f0", "f1"};
    QTest::newRow("one output named f when free") << QByteArray(".i 3\n.o 1\n111 1\n") << QStringList{"00000001"}
                                                  << QStringList{"f"};
    QTest::newRow("one output of six inputs: f is an input") << QByteArray(".i 6\n.o 1\n111111 1\n")
                                                             << QStringList{QString(63, QLatin1Char('0')) + "1"}
                                                             << QStringList{"out"};
}

void TestPla::readsSeveralOutputs()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, values);
    QFETCH(QStringList, outputNames);
    const PlaRead read = ParsePla(text);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.table.values, values);
    QCOMPARE(read.table.outputNames, outputNames);
    QCOMPARE(read.file.values, values[0]);
    for (const QString &name : outputNames)
        for (int i = 0; i < read.table.inputs; ++i)
            QVERIFY(name != read.table.names[i] || text.contains(".ob"));
}

// The window opens one function of 3 to 8 variables; the command-line tool
// every output of any PLA. A file without an extension is a PLA when its
// first directive is .i, else a data file.
void TestPla::opensForTheWindowOrForAll_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("windowSays"); // empty: opens
    QTest::addColumn<int>("outputs");        // for all: 0 refused

    QTest::newRow("two outputs") << "adder.pla" << QByteArray(".i 3\n.o 2\n111 11\n") << "tiene 2 salidas" << 2;
    QTest::newRow("two inputs") << "small.pla" << QByteArray(".i 2\n.o 1\n11 1\n") << "tiene 2 entradas" << 1;
    QTest::newRow("no extension, .i first") << "xor" << QByteArray("# xor\n.i 3\n.o 1\n111 1\n100 1\n") << "" << 1;
    QTest::newRow("no extension, not a PLA") << "notes" << QByteArray("hola\n") << kInvalidFileMessage << 0;
    QTest::newRow("upper-case extension") << "F.PLA" << QByteArray(".i 3\n.o 1\n111 1\n") << "" << 1;
}

void TestPla::opensForTheWindowOrForAll()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(QString, windowSays);
    QFETCH(int, outputs);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    const LoadResult window = LoadFunctionFile(path);
    if (windowSays.isEmpty()) {
        QCOMPARE(window.status, LoadResult::Ok);
    } else {
        QCOMPARE(window.status, LoadResult::Invalid);
        QVERIFY2(window.errorText.contains(windowSays), qPrintable(window.errorText));
    }
    PlaTable all;
    const LoadResult every = LoadFunctionFile(path, &all);
    QCOMPARE(every.status == LoadResult::Ok, outputs > 0);
    if (outputs > 0) {
        QCOMPARE(all.outputCount(), outputs);
        QCOMPARE(every.data.values, all.values[0]);
    }
}

// Random tables of every size and up to 32 outputs: written as .type fd and
// read back, every output's values and name and the inputs' names are the same.
void TestPla::writtenTableReadsBack()
{
    QRandomGenerator random(79);
    for (int round = 0; round < 40; ++round) {
        PlaTable table;
        table.inputs = 1 + round % 8;
        table.names = DefaultNomVar();
        const int outputs = 1 + int(random.bounded(kMaxPlaOutputs));
        table.outputNames = MadeUpOutputNames(outputs, table.names, table.inputs);
        for (int k = 0; k < outputs; ++k) {
            QString values;
            for (int r = 0; r < RowCount(table.inputs); ++r)
                values += QStringLiteral("01X")[random.bounded(3)];
            table.values << values;
        }
        const PlaRead read = ParsePla(WritePlaTable(table));
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.table.inputs, table.inputs);
        QCOMPARE(read.table.values, table.values);
        QCOMPARE(read.table.outputNames, table.outputNames);
    }
}

// Random functions of every size with random names: written as .type fd and
// read back, the values (empty rows as 0) and the first names are the same.
void TestPla::writtenFunctionReadsBack()
{
    QRandomGenerator random(77);
    for (int round = 0; round < 60; ++round) {
        const int n = kMinVars + round % 6;
        QString pool = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        VarNames names;
        for (QString &name : names) {
            name = pool.mid(random.bounded(pool.size()), 1);
            pool.remove(name);
        }
        QString values;
        for (int r = 0; r < RowCount(n); ++r)
            values += QStringLiteral("01X_")[random.bounded(4)];
        const PlaRead read = ParsePla(WritePla(n, names, values));
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.file.numVar, n);
        QCOMPARE(read.file.values, QString(values).replace(QLatin1Char('_'), QLatin1Char('0')));
        for (int i = 0; i < n; ++i)
            QCOMPARE(read.file.names[i], names[i]);
    }
}

// A minimal sum written as .type f reads back as the function on every row
// that is not a don't care.
void TestPla::writtenSumReadsBack()
{
    QRandomGenerator random(78);
    for (int round = 0; round < 30; ++round) {
        const int n = kMinVars + round % 6;
        RowValues values(RowCount(n));
        for (uint8_t &v : values)
            v = uint8_t(random.bounded(3));
        values[0] = ValueOne;
        LcgRandom draws(round);
        const SolveOutcome outcome = MinimalSum(values, n, draws);
        QStringList patterns;
        for (Pattern p : outcome.terms)
            patterns << PatternText(p, n);
        const PlaRead read = ParsePla(WritePlaSum(n, DefaultNomVar(), patterns));
        QVERIFY2(read.ok, qPrintable(read.error));
        for (int r = 0; r < RowCount(n); ++r)
            if (values[r] != ValueDontCare)
                QCOMPARE(read.file.values[r], values[r] == ValueOne ? QLatin1Char('1') : QLatin1Char('0'));
    }
}

QTEST_APPLESS_MAIN(TestPla)
#include "tst_pla.moc"
