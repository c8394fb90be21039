// quintora-cli end to end: data files written byte by byte, the tool run as a
// separate process, its output and exit status checked.
#include "cli_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Joins the literals of a product term, both in the tool's output and in the texts built here;
// parityFunctionWholeOutput spells the same character as escaped UTF-8 bytes.
const QString kDot = QString(QChar(0x00B7));
// Exact stderr text, after trimming, that failures() expects with exit status 2 for every refused
// data file.
const QString kInvalid = QStringLiteral("Error, fichero alterado o no del tipo QMT");
// Stderr text for a well-formed file with no row holding 1, expected with exit status 1.
const QString kNoOne = QStringLiteral("No hay ning\u00fan 1 y la soluci\u00f3n ser\u00eda 0.");
// The four branch captions in printed order; solve() compares the parsed captions against the
// whole list.
const QStringList kCaptions = {QStringLiteral("S.O.P. MinTerm"), QStringLiteral("P.O.S. MaxTerm"),
                               QStringLiteral("Karnaugh"), QStringLiteral("Karnaugh P.O.S.")};

// Row index plus the digit's value; "X" and "_" count nothing.
int Checksum(const QByteArray &values)
{
    // For "01101001" the row indices 0..7 add 28 and the four 1s add 4, giving 32, so QmtLines
    // writes "CRC:32S" and the "CRC:33S" row in failures_data is off by one.
    int sum = 0;
    for (int r = 0; r < values.size(); ++r) {
        const char v = values[r];
        sum += r + (v >= '0' && v <= '9' ? v - '0' : 0);
    }
    return sum;
}

// The seven lines as saved, without line ends; `values` has one character per row.
QList<QByteArray> QmtLines(int numVar, const QByteArray &names, const QByteArray &values)
{
    // Values are joined with commas, so "011" becomes "Tabla:0,1,1". The CRC line is computed from
    // the same values, so a file built from bad values still carries a matching checksum and only
    // the tested defect differs.
    QByteArray table;
    for (char v : values) {
        if (!table.isEmpty())
            table += ',';
        table += v;
    }
    // WithLine callers and the reordered row in solve_data pick lines by index: 3 is NumVar, 4
    // NomVar, 5 Tabla and 6 CRC.
    return {
        "[Quintora - QMT file]",
        "NO alterar este fichero, se perder\xE1n los datos",
        "Fecha/Hora:01/02/2024 10:11:12",
        "NumVar:" + QByteArray::number(numVar),
        "NomVar:" + names,
        "Tabla:" + table,
        "CRC:" + QByteArray::number(Checksum(values)) + "S",
    };
}

// Every line ends with lineEnd, the last one included; CRLF unless a row asks for LF.
QByteArray Joined(const QList<QByteArray> &lines, const QByteArray &lineEnd = "\r\n")
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + lineEnd;
    return bytes;
}

QByteArray QmtFile(int numVar, const QByteArray &names, const QByteArray &values)
{
    return Joined(QmtLines(numVar, names, values));
}

// The list is taken by value, so one base list can feed several rows, each changing a different
// line.
QList<QByteArray> WithLine(QList<QByteArray> lines, int index, const QByteArray &line)
{
    lines[index] = line;
    return lines;
}

// The canonical terms, written out from their definition.
QString MintermText(int m, int numVar, const QString &names)
{
    // Variable i reads bit numVar-1-i, so the first name is the row index's most significant bit.
    // A 1 bit prints the plain name and a 0 bit puts "|" first. For m = 1 and three variables the
    // bits are 0, 0, 1, giving |a, |b and c joined by kDot.
    QStringList factors;
    for (int i = 0; i < numVar; ++i)
        factors.append(((m >> (numVar - 1 - i)) & 1 ? QString() : QStringLiteral("|")) + names[i]);
    return factors.join(kDot);
}

QString MaxtermText(int m, int numVar, const QString &names)
{
    // Polarity is the opposite of MintermText: a 1 bit is complemented. Row 3 of three variables
    // (bits 0, 1, 1) gives a+|b+|c, the second maxterm in parityFunctionWholeOutput.
    QStringList factors;
    for (int i = 0; i < numVar; ++i)
        factors.append(((m >> (numVar - 1 - i)) & 1 ? QStringLiteral("|") : QString()) + names[i]);
    return factors.join(QLatin1Char('+'));
}

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// QTest runs each private slot as a test, after initTestCase, and feeds each _data slot's rows to
// the slot of the same stem. m_dir lasts for the whole run, so all tests and rows share one
// folder, and files written under the same name replace each other.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void parityFunctionWholeOutput();
    void solve_data();
    void solve();
    void sameSeedSameOutput();
    void exactNeedsNoSeed();
    void karnaughTermsEvaluateToTheFunction();
    void failures_data();
    void failures();
    void help();
    void usage_data();
    void usage();
    void notAFile_data();
    void notAFile();
    void unwritableOutput_data();
    void unwritableOutput();
    void reportOutputFaults_data();
    void reportOutputFaults();
    void reportIntoFolderThatRefusesNewFiles();
    void plaInAndOut();
    void jsonOutput();

private:
    // Returns the written path, or an empty string if the file cannot be opened or fully written.
    QString WriteFile(const QString &name, const QByteArray &bytes);

    QTemporaryDir m_dir;
    // Parity file written once in initTestCase; usage() puts it in place of FILE, and
    // unwritableOutput() passes it as $IN.
    QString m_validFile;
};

QString TestCli::WriteFile(const QString &name, const QByteArray &bytes)
{
    // WriteOnly truncates an existing file, so reusing a name such as case.qmt gives each data row
    // only its own bytes.
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestCli::initTestCase()
{
    // Stops the run at the start, naming the path, if the tool at kCli is not executable.
    QVERIFY2(QFileInfo(kCli).isExecutable(), qPrintable(kCli));
    QVERIFY(m_dir.isValid());
    // The same parity function that parityFunctionWholeOutput checks byte for byte.
    m_validFile = WriteFile(QStringLiteral("valid.qmt"), QmtFile(3, "abcdefgh", "01101001"));
    QVERIFY(!m_validFile.isEmpty());
}

// Rows 1, 2, 4 and 7 have no neighbour holding 1, so each is a term of its own,
// in ascending row order.
void TestCli::parityFunctionWholeOutput()
{
    // 01101001 puts 1 on rows 1, 2, 4 and 7 and 0 on rows 0, 3, 5 and 6. Each line below is the
    // canonical term of one of those rows; for example row 5 (bits 1, 0, 1) gives |a+b+|c.
    const QString path = WriteFile(QStringLiteral("parity.qmt"), QmtFile(3, "abcdefgh", "01101001"));
    const Run run = RunCli({QStringLiteral("solve"), path, QStringLiteral("--seed"), QStringLiteral("1")});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 0);
    // A successful solve writes nothing to stderr.
    QCOMPARE(run.err, QByteArray());
    const QByteArray expected = "S.O.P. MinTerm\n"
                                "  |a\xC2\xB7|b\xC2\xB7" "c\n"
                                "  |a\xC2\xB7" "b\xC2\xB7|c\n"
                                "  a\xC2\xB7|b\xC2\xB7|c\n"
                                "  a\xC2\xB7" "b\xC2\xB7" "c\n"
                                "P.O.S. MaxTerm\n"
                                "  a+b+c\n"
                                "  a+|b+|c\n"
                                "  |a+b+|c\n"
                                "  |a+|b+c\n"
                                "Karnaugh\n"
                                "  |a\xC2\xB7|b\xC2\xB7" "c\n"
                                "  |a\xC2\xB7" "b\xC2\xB7|c\n"
                                "  a\xC2\xB7|b\xC2\xB7|c\n"
                                "  a\xC2\xB7" "b\xC2\xB7" "c\n"
                                "Karnaugh P.O.S.\n"
                                "  a+b+c\n"
                                "  a+|b+|c\n"
                                "  |a+b+|c\n"
                                "  |a+|b+c\n";
    // The comparison is on raw bytes, so indentation, line ends, the separator's encoding and the
    // final newline all count.
    QCOMPARE(run.out, expected);
}

// Canonical branches are checked in full and in order; the Karnaugh terms as a
// set, since the order of a multi-term sum depends on the search's draws.
void TestCli::solve_data()
{
    // file holds the exact bytes given to the tool; numVar, names and values let solve() rebuild
    // the expected canonical terms without reading the file's text.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("numVar");
    QTest::addColumn<QString>("names");
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QStringList>("karnaugh");

    // '_' rows go to the maxterm branch like 0. Rows 1 and 2 are 1 and row 3 is X, so |a·b covers
    // rows 2 and 3, and |a·c covers rows 1 and 3, both using the X row.
    QTest::newRow("empty rows read as 0")
        << QmtFile(3, "abcdefgh", "_11X____") << 3 << "abcdefgh" << QByteArray("_11X____")
        << QStringList{"|a" + kDot + "b", "|a" + kDot + "c"};

    // Only row 0 needs covering; the X rows let one literal do it.
    QTest::newRow("X rows in no canonical branch")
        << QmtFile(3, "abcdefgh", "1XX0X0X0") << 3 << "abcdefgh" << QByteArray("1XX0X0X0")
        << QStringList{"|c"};

    // With all 256 rows 1 the sum is the constant term "1", which has no factor, and the maxterm
    // list is empty.
    QTest::newRow("eight variables, every row 1")
        << QmtFile(8, "abcdefgh", QByteArray(256, '1')) << 8 << "abcdefgh" << QByteArray(256, '1')
        << QStringList{"1"};

    // Only the first three names are in use. Rows 0 to 3 are exactly the rows where Z is 0, so one
    // literal, |Z, covers them.
    QTest::newRow("renamed variables, both cases")
        << QmtFile(3, "ZpqdefgP", "11110000") << 3 << "ZpqdefgP" << QByteArray("11110000")
        << QStringList{"|Z"};

    // Any line order, no header or warning line, LF endings, text before a key.
    QList<QByteArray> lines = QmtLines(4, "abcdefgh", "0000010100000101");
    // The header and warning lines (indices 0 and 1) are left out, and "; " goes before NumVar.
    // Rows 5, 7, 13 and 15 all have the b and d bits set, and no other row has both, so b·d is the
    // single term.
    QList<QByteArray> shuffled = {lines[6], lines[5], "; " + lines[3], lines[2], lines[4]};
    QTest::newRow("lines reordered, LF endings")
        << Joined(shuffled, "\n") << 4 << "abcdefgh" << QByteArray("0000010100000101")
        << QStringList{"b" + kDot + "d"};
}

void TestCli::solve()
{
    QFETCH(QByteArray, file);
    QFETCH(int, numVar);
    QFETCH(QString, names);
    QFETCH(QByteArray, values);
    QFETCH(QStringList, karnaugh);

    const QString path = WriteFile(QStringLiteral("case.qmt"), file);
    // A fixed seed makes each row repeatable.
    const Run run = RunCli({QStringLiteral("solve"), path, QStringLiteral("--seed"), QStringLiteral("7")});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());

    // ParseTree gives no value when the output does not parse, and the raw output then becomes the
    // failure message.
    const std::optional<QList<Branch>> tree = ParseTree(run.out);
    QVERIFY2(tree, run.out.constData());
    QStringList captions;
    for (const Branch &branch : *tree)
        captions.append(branch.caption);
    QCOMPARE(captions, kCaptions);

    // The expected lists are built in ascending row order, the order the tool prints. X rows join
    // neither list, and '_' rows join the maxterms like '0'.
    QStringList minterms;
    QStringList maxterms;
    for (int r = 0; r < values.size(); ++r) {
        if (values[r] == '1')
            minterms.append(MintermText(r, numVar, names));
        else if (values[r] == '0' || values[r] == '_')
            maxterms.append(MaxtermText(r, numVar, names));
    }
    QCOMPARE(tree->at(0).children, minterms);
    QCOMPARE(tree->at(1).children, maxterms);
    // Both sides are sorted, so the Karnaugh branch is checked only for which terms it holds, not
    // their order.
    QCOMPARE(Sorted(tree->at(2).children), Sorted(karnaugh));
}

// Six variables with many minimal sums of the same size: the seed alone decides.
void TestCli::sameSeedSameOutput()
{
    // 64 values, one per row of six variables, five of them X.
    const QByteArray values = "1101X0110110100X1011011001X10110"
                              "0110110X1011010110X1101011010110";
    const QString path = WriteFile(QStringLiteral("seed.qmt"), QmtFile(6, "abcdefgh", values));
    const QStringList args = {QStringLiteral("solve"), path, QStringLiteral("--seed"), QStringLiteral("2024")};
    const Run first = RunCli(args);
    // Two separate processes with the same arguments must print identical bytes, so the result can
    // depend only on the file and the seed.
    const Run second = RunCli(args);
    QVERIFY(first.finished && second.finished);
    QCOMPARE(first.status, 0);
    QCOMPARE(second.status, 0);
    QVERIFY(ParseTree(first.out));
    QCOMPARE(second.out, first.out);
}

// --exact draws nothing: without a seed it prints the same every time, in
// both forms, and its minimal forms are those of a seeded run, proven.
void TestCli::exactNeedsNoSeed()
{
    const QByteArray values = "1101X0110110100X1011011001X10110"
                              "0110110X1011010110X1101011010110";
    const QString path = WriteFile(QStringLiteral("exact.qmt"), QmtFile(6, "abcdefgh", values));
    // JSON output, so that term and literal counts can be compared directly.
    const QStringList exact = {QStringLiteral("solve"), path, QStringLiteral("--exact"), QStringLiteral("--format"),
                               QStringLiteral("json")};
    const Run first = RunCli(exact);
    const Run second = RunCli(exact);
    const Run seeded = RunCli({QStringLiteral("solve"), path, QStringLiteral("--seed"), QStringLiteral("7"),
                               QStringLiteral("--format"), QStringLiteral("json")});
    QVERIFY(first.finished && second.finished && seeded.finished);
    QCOMPARE(first.status, 0);
    QCOMPARE(second.out, first.out);
    // a is from the exact run, and b is from the seeded run.
    const QJsonObject a = QJsonDocument::fromJson(first.out).object(), b = QJsonDocument::fromJson(seeded.out).object();
    QVERIFY(a[QStringLiteral("sumProven")].toBool() && a[QStringLiteral("productProven")].toBool());
    // Only the counts are compared, not the terms, because several minimal forms of the same size
    // exist.
    for (const char *key : {"sumTerms", "sumLiterals", "productTerms", "productLiterals"})
        QCOMPARE(a[QLatin1String(key)].toInt(), b[QLatin1String(key)].toInt());
    // The text form of an --exact run is only checked to parse.
    const Run tree = RunCli({QStringLiteral("solve"), path, QStringLiteral("--exact")});
    QCOMPARE(tree.status, 0);
    QVERIFY(ParseTree(tree.out));
}

// Reads the printed sum back through the names and "|" and evaluates it on every
// row: a right answer printed wrongly (names, complements, factor order) fails.
void TestCli::karnaughTermsEvaluateToTheFunction() // and the product of sums too
{
    // names repeats the first five of the file's eight names; indexOf below maps each printed
    // literal back to its variable position.
    const int numVar = 5;
    const QString names = QStringLiteral("vwxyz");
    const QByteArray values = "1X01101100X11101" "0011X1001101X001";
    const QString path = WriteFile(QStringLiteral("eval.qmt"), QmtFile(numVar, "vwxyzfgh", values));
    // No seed is given; the evaluation below holds whatever the search draws.
    const Run run = RunCli({QStringLiteral("solve"), path});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 0);
    const std::optional<QList<Branch>> tree = ParseTree(run.out);
    QVERIFY2(tree && tree->size() == 4, run.out.constData());
    const QStringList terms = tree->at(2).children;
    QVERIFY(!terms.isEmpty());

    // The product of sums: a sum is 0 on the rows where every literal is 0,
    // and the product is 0 exactly on the 0 rows.
    QList<bool> product(values.size(), true);
    for (const QString &sum : tree->at(3).children) {
        int care = 0, zeros = 0; // the bits a sum fixes, and the row bits where it is 0
        for (const QString &literal : sum.split(QLatin1Char('+'))) {
            const bool complemented = literal.startsWith(QLatin1Char('|'));
            const int var = names.indexOf(complemented ? literal.mid(1) : literal);
            // Each literal must be one known name, optionally after "|"; a longer or unknown name
            // fails with the whole sum shown.
            QVERIFY2(literal.size() == (complemented ? 2 : 1) && var >= 0, qPrintable(sum));
            // For "v+|z", v gives bit 16 and z gives bit 1, so care = 17 and zeros = 1. The sum is
            // 0 where v = 0 and z = 1, which is rows 1, 3, 5 and so on up to 15.
            const int bit = 1 << (numVar - 1 - var);
            care |= bit;
            if (complemented)
                zeros |= bit;
        }
        for (int r = 0; r < values.size(); ++r)
            if ((r & care) == zeros)
                product[r] = false;
    }
    // X rows are skipped: the product may take either value there.
    for (int r = 0; r < values.size(); ++r) {
        if (values[r] == '1')
            QVERIFY2(product[r], qPrintable(QStringLiteral("product is 0 on row %1").arg(r)));
        else if (values[r] == '0')
            QVERIFY2(!product[r], qPrintable(QStringLiteral("product is 1 on row %1").arg(r)));
    }

    QList<bool> sum(values.size(), false);
    for (const QString &term : terms) {
        int care = 0; // bits of the row index that the term fixes
        int ones = 0; // their required values
        // For the constant "1", care stays 0, and (r & 0) == 0 marks every row covered.
        if (term != QLatin1String("1")) {
            int previous = -1;
            for (const QString &factor : term.split(kDot)) {
                const bool complemented = factor.startsWith(QLatin1Char('|'));
                const int var = names.indexOf(complemented ? factor.mid(1) : factor);
                QVERIFY2(factor.size() == (complemented ? 2 : 1) && var >= 0, qPrintable(term));
                // Factors must come in name order. previous starts at -1, so the first factor is
                // always accepted.
                QVERIFY2(var > previous, qPrintable(term + QStringLiteral(": factors out of order")));
                previous = var;
                // For "|v·x", v gives 16 and x gives 4, so care = 20 and ones = 4. The covered
                // rows are 4 to 7 and 12 to 15.
                const int bit = 1 << (numVar - 1 - var);
                care |= bit;
                if (!complemented)
                    ones |= bit;
            }
        }
        for (int r = 0; r < values.size(); ++r) {
            if ((r & care) == ones)
                sum[r] = true;
        }
    }
    // As with the product, X rows are not checked.
    for (int r = 0; r < values.size(); ++r) {
        if (values[r] == '1')
            QVERIFY2(sum[r], qPrintable(QStringLiteral("row %1 not covered").arg(r)));
        else if (values[r] == '0')
            QVERIFY2(!sum[r], qPrintable(QStringLiteral("row %1 covered but 0").arg(r)));
    }
}

void TestCli::failures_data()
{
    QTest::addColumn<QByteArray>("file"); // null: the path does not exist
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // empty: the system's own wording

    // The base lines are valid (checksum 32), so each WithLine row changes exactly one line.
    const QList<QByteArray> lines = QmtLines(3, "abcdefgh", "01101001");
    QTest::newRow("wrong checksum") << Joined(WithLine(lines, 6, "CRC:33S")) << 2 << kInvalid;
    // Seven values for three variables. The CRC line matches those seven, so the refusal must come
    // from the count alone.
    QTest::newRow("table one value short") << QmtFile(3, "abcdefgh", "0110100") << 2 << kInvalid;
    // solve_data accepts eight variables, so nine is one past the largest count accepted here.
    QTest::newRow("count 9") << Joined(WithLine(lines, 3, "NumVar:9")) << 2 << kInvalid;
    QTest::newRow("names too long") << Joined(WithLine(lines, 4, "NomVar:abcdefghi")) << 2 << kInvalid;
    // Status 1, not 2, and X rows do not count as 1.
    QTest::newRow("no 1, only 0 and X") << QmtFile(3, "abcdefgh", "0X0X00X0") << 1 << kNoOne;
    QTest::newRow("no 1, every row empty") << QmtFile(4, "abcdefgh", QByteArray(16, '_')) << 1 << kNoOne;
    // A null QByteArray, which failures() tells apart from an empty one with isNull.
    QTest::newRow("missing file") << QByteArray() << 2 << QString();
    // Values and names a save could not have written: the checksum would not
    // see a value altered to another character, and a name reaches the
    // terminal as it is.
    QTest::newRow("value altered to p") << QmtFile(3, "abcdefgh", "0110p001") << 2 << kInvalid;
    // The checksum is 28 + 1 + 1 + 7 + 1 = 38, again written into the file, so it agrees here too.
    QTest::newRow("value altered to another digit") << QmtFile(3, "abcdefgh", "01107001") << 2 << kInvalid;
    QTest::newRow("escape sequence in names") << QmtFile(3, "a\x1b[2Jxyz", "01101001") << 2 << kInvalid;
    QTest::newRow("C1 control in names") << QmtFile(3, "abc\x9b" "efgh", "01101001") << 2 << kInvalid;
    QTest::newRow("vertical tab in names") << QmtFile(3, "abc\vefgh", "01101001") << 2 << kInvalid;
    // In the output, '+' separates the literals of a sum, and a repeated name would print two
    // variables alike.
    QTest::newRow("plus as a name") << QmtFile(3, "a+cdefgh", "01101001") << 2 << kInvalid;
    QTest::newRow("two names alike") << QmtFile(3, "abadefgh", "01101001") << 2 << kInvalid;
}

void TestCli::failures()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QString, message);

    // The missing-file row gets a path that nothing writes.
    const QString path = file.isNull() ? m_dir.filePath(QStringLiteral("missing.qmt"))
                                       : WriteFile(QStringLiteral("bad.qmt"), file);
    QVERIFY(!path.isEmpty());
    const Run run = RunCli({QStringLiteral("solve"), path});
    QVERIFY(run.finished);
    QCOMPARE(run.status, status);
    // A refused file yields no stdout at all.
    QCOMPARE(run.out, QByteArray());
    // Trimming drops the trailing newline before the comparison.
    const QString err = QString::fromUtf8(run.err).trimmed();
    if (message.isEmpty()) {
        QVERIFY(!err.isEmpty());
        // The system supplies the wording for a missing file, so the text is only required to be
        // non-empty and not the damaged-file message.
        QVERIFY(err != kInvalid);
    } else {
        QCOMPARE(err, message);
    }
}

void TestCli::help()
{
    const Run run = RunCli({QStringLiteral("--help")});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QByteArray());
    const QString out = QString::fromUtf8(run.out);
    // The usage text must start the output, not just appear somewhere in it.
    QVERIFY2(out.startsWith(QLatin1String("Uso: quintora-cli solve FICHERO")), run.out.constData());
    QVERIFY(out.contains(QLatin1String("--seed")));

    // The version, as the about dialog shows it.
    const Run version = RunCli({QStringLiteral("--version")});
    QCOMPARE(version.status, 0);
    // QUINTORA_VERSION is joined to the literals at compile time, so it must expand to a string
    // literal.
    QCOMPARE(version.out, QByteArray("quintora-cli " QUINTORA_VERSION "\n"));
    QCOMPARE(QByteArray(QUINTORA_VERSION), QByteArray("0.9"));
}

// FILE stands for a valid data file.
void TestCli::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");

    // Every usage error must exit with 2; accepted command lines exit with 0.
    QTest::newRow("no arguments") << QStringList{} << 2;
    QTest::newRow("solve without a file") << QStringList{"solve"} << 2;
    QTest::newRow("unknown command") << QStringList{"resolve", "FILE"} << 2;
    QTest::newRow("two files") << QStringList{"solve", "FILE", "FILE"} << 2;
    QTest::newRow("unknown option") << QStringList{"solve", "FILE", "--fast"} << 2;
    QTest::newRow("seed without a number") << QStringList{"solve", "FILE", "--seed"} << 2;
    QTest::newRow("seed not a number") << QStringList{"solve", "FILE", "--seed", "abc"} << 2;
    QTest::newRow("seed negative") << QStringList{"solve", "FILE", "--seed", "-1"} << 2;
    // 4294967296 is 2^32, one more than the largest seed, which the next row accepts.
    QTest::newRow("seed above 32 bits") << QStringList{"solve", "FILE", "--seed", "4294967296"} << 2;
    QTest::newRow("largest seed") << QStringList{"solve", "FILE", "--seed", "4294967295"} << 0;
    // The option may come before the file.
    QTest::newRow("seed before the file") << QStringList{"solve", "--seed", "0", "FILE"} << 0;
    QTest::newRow("exact") << QStringList{"solve", "FILE", "--exact"} << 0;
    QTest::newRow("exact takes no value") << QStringList{"solve", "FILE", "--exact", "1"} << 2;
}

void TestCli::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);

    // replaceInStrings replaces FILE in every argument, so the "two files" row passes the valid
    // file twice.
    args.replaceInStrings(QStringLiteral("FILE"), m_validFile);
    const Run run = RunCli(args);
    QVERIFY(run.finished);
    QCOMPARE(run.status, status);
    if (status == 0) {
        QCOMPARE(run.err, QByteArray());
        // An accepted run prints the text tree, which starts with the first caption.
        QVERIFY(run.out.startsWith("S.O.P. MinTerm\n"));
    } else {
        QCOMPARE(run.out, QByteArray());
        QVERIFY(!run.err.isEmpty());
    }
}

// Anything but a regular file is refused before it is opened for reading: a
// FIFO with no writer used to block the tool for ever.
void TestCli::notAFile_data()
{
    QTest::addColumn<QString>("path"); // DIR: the test's folder

    QTest::newRow("FIFO") << QStringLiteral("DIR/pipe.qmt");
    QTest::newRow("folder") << QStringLiteral("DIR");
    // /dev/zero is a character device whose reads never end.
    QTest::newRow("endless device") << QStringLiteral("/dev/zero");
    // A symbolic link, so the check must follow the link to find the FIFO behind it.
    QTest::newRow("link to a FIFO") << QStringLiteral("DIR/pipe-link.qmt");
}

void TestCli::notAFile()
{
    QFETCH(QString, path);
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.qmt"));
    // m_dir outlives the rows, so the first row creates the FIFO and its link and later rows reuse
    // them; a second mkfifo on the same path would fail.
    if (!QFileInfo::exists(fifo)) {
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        // On Unix, QFile::link makes a symbolic link.
        QVERIFY(QFile::link(fifo, m_dir.filePath(QStringLiteral("pipe-link.qmt"))));
    }
    path.replace(QStringLiteral("DIR"), m_dir.path());
    // Opening the FIFO for reading would wait for a writer that never comes; finished then stays
    // false and the message below reports it.
    const Run run = RunCli({QStringLiteral("solve"), path}, 20000);
    QVERIFY2(run.finished, "the tool blocked");
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY(!run.err.isEmpty());
}

// Output that cannot be written is an error, never a success.
void TestCli::unwritableOutput_data()
{
    QTest::addColumn<QString>("line");

    // exec turns the shell into the tool, so the status seen is the tool's own. Every write to
    // /dev/full fails.
    QTest::newRow("solve into /dev/full") << QStringLiteral("exec \"$CLI\" solve \"$IN\" > /dev/full");
    // >&- closes stdout before the tool starts.
    QTest::newRow("solve with stdout closed") << QStringLiteral("exec \"$CLI\" solve \"$IN\" >&-");
    // The file size limit stands for a full disk: writes past it fail.
    QTest::newRow("solve into a full file")
        << QStringLiteral("trap '' XFSZ; ulimit -f 0; exec \"$CLI\" solve \"$IN\" > \"$DIR/out.txt\"");
    QTest::newRow("help into /dev/full") << QStringLiteral("exec \"$CLI\" --help > /dev/full");
    // The page goes to a file, but a closed stdout must still make report exit with 2.
    QTest::newRow("report with stdout closed")
        << QStringLiteral("exec \"$CLI\" report \"$IN\" \"$DIR/closed.pdf\" >&-");
}

void TestCli::unwritableOutput()
{
    QFETCH(QString, line);
    const Run run = RunShell(line, {{QStringLiteral("IN"), m_validFile}, {QStringLiteral("DIR"), m_dir.path()}});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 2);
    // Every output fault must be reported with a message containing "salida".
    QVERIFY2(QString::fromUtf8(run.err).contains(QStringLiteral("salida")), run.err.constData());
}

// The page replaces its file whole or not at all; a refused output is never
// touched, and the data file is never written over.
void TestCli::reportOutputFaults_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("out");      // the output as the tool is given it
    QTest::addColumn<QString>("kept");     // a file that must keep its bytes
    QTest::addColumn<QString>("message");  // what stderr starts with

    // $OUT is filled per row from the out column through expand().
    const QString run = QStringLiteral("exec \"$CLI\" report \"$IN\" \"$OUT\"");
    const QString failed = QStringLiteral("No se pudo guardar el PDF");
    const QString sameFile = QStringLiteral("La salida");
    // An empty kept column means no file is checked for unchanged bytes.
    QTest::newRow("device /dev/full") << run << QStringLiteral("/dev/full") << QString() << failed;
    QTest::newRow("FIFO") << run << QStringLiteral("DIR/out-pipe.pdf") << QString() << failed;
    QTest::newRow("missing folder") << run << QStringLiteral("DIR/none/out.pdf") << QString() << failed;
    // Here the output path is the input itself, so the same-file message is expected and the input
    // keeps its bytes.
    QTest::newRow("output is the input") << run << QStringLiteral("IN") << QStringLiteral("IN") << sameFile;
    QTest::newRow("link to the input") << run << QStringLiteral("DIR/in-link.pdf") << QStringLiteral("IN") << sameFile;
    // A hard link is another name for the same file, so the refusal cannot rest on comparing path
    // strings.
    QTest::newRow("hard link to the input") << run << QStringLiteral("DIR/in-hard.pdf") << QStringLiteral("IN") << sameFile;
    // XFSZ is ignored as in unwritableOutput, and ulimit -f 4 leaves only a few blocks, so the
    // write fails and old.pdf must keep its bytes.
    QTest::newRow("full disk, old page kept")
        << QStringLiteral("trap '' XFSZ; ulimit -f 4; ") + run << QStringLiteral("DIR/old.pdf")
        << QStringLiteral("DIR/old.pdf") << failed;
    // The library at QUINTORA_FAULTSHIM_PATH is preloaded with QUINTORA_FAIL_SYNC set; the row
    // expects the save to fail and old.pdf to stay as it was.
    QTest::newRow("sync fails, old page kept")
        << QStringLiteral("QUINTORA_FAIL_SYNC=1 LD_PRELOAD=\"$SHIM\" ") + run << QStringLiteral("DIR/old.pdf")
        << QStringLiteral("DIR/old.pdf") << failed;
}

void TestCli::reportOutputFaults()
{
    QFETCH(QString, line);
    QFETCH(QString, out);
    QFETCH(QString, kept);
    QFETCH(QString, message);

    // A fresh folder for each row, so the before and after listings see only this row's files.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.qmt"));
    const QByteArray data = QmtFile(3, "abcdefgh", "01101001");
    QFile(in).remove();
    {
        QFile file(in);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
    }
    // The symbolic link, the POSIX hard link and the FIFO all exist before the listing, so they
    // are part of before.
    QVERIFY(QFile::link(in, dir.filePath(QStringLiteral("in-link.pdf"))));
    QCOMPARE(::link(QFile::encodeName(in).constData(), QFile::encodeName(dir.filePath(QStringLiteral("in-hard.pdf"))).constData()), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("out-pipe.pdf"))).constData(), 0644), 0);
    // old.pdf starts with these bytes; the full-disk and sync rows expect them unchanged
    // afterwards.
    const QByteArray oldPage = "%PDF-1.4 an older page, kept whole";
    {
        QFile file(dir.filePath(QStringLiteral("old.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(oldPage) == oldPage.size());
    }
    // "IN" maps to the input path. Any other value has DIR replaced by the row's folder, so
    // /dev/full passes through as it is.
    auto expand = [&](QString path) {
        return path == QLatin1String("IN") ? in : path.replace(QStringLiteral("DIR"), dir.path());
    };
    // QDir::System also lists FIFOs and other special entries, so a temporary file left behind, or
    // a replaced entry, changes the list.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const QByteArray keptBefore = kept.isEmpty() ? QByteArray() : ReadAll(expand(kept));

    const Run run = RunShell(line, {{QStringLiteral("IN"), in}, {QStringLiteral("OUT"), expand(out)},
                                    {QStringLiteral("SHIM"), QStringLiteral(QUINTORA_FAULTSHIM_PATH)}});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QByteArray());
    // startsWith, since the message may go on with details.
    QVERIFY2(QString::fromUtf8(run.err).startsWith(message), run.err.constData());
    if (!kept.isEmpty())
        QCOMPARE(ReadAll(expand(kept)), kept == QLatin1String("IN") ? data : oldPage);
    // The input is compared in every row, not only in rows where kept names it.
    QCOMPARE(ReadAll(in), data);
    // Nothing new is left behind, and what was there is still what it was.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    // The FIFO must still be there and not a regular file, and /dev/full likewise.
    QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("out-pipe.pdf"))).isFile());
    QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
}

// A folder that refuses new files, holding a page the user may write: the
// page is written in place; a new page there is refused.
void TestCli::reportIntoFolderThatRefusesNewFiles()
{
    QStringList prefix; // root may write anywhere: run as nobody instead
    if (::geteuid() == 0) {
        // QSKIP marks the test as skipped, not failed.
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("setpriv is needed to drop root's rights");
        // --clear-groups drops the supplementary groups, so none of root's groups stay with the
        // process.
        prefix = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                             QStringLiteral("--clear-groups")};
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("shut"));
    QVERIFY(QDir().mkpath(folder));
    const QString in = folder + QStringLiteral("/in.qmt");
    const QString page = folder + QStringLiteral("/page.pdf");
    // Both files are readable and writable by everyone, so the unprivileged run can read the input
    // and rewrite the page.
    for (const auto &[path, bytes] : {std::pair{in, QmtFile(3, "abcdefgh", "01101001")},
                                      std::pair{page, QByteArray("%PDF-1.4 old")}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                    | QFile::ReadOther | QFile::WriteOther));
    }
    // Read and search for all, write for none: no entry can be created, renamed or removed in
    // these folders, but existing files can still be opened and written.
    const auto open = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                      | QFile::ExeOther;
    // The outer folder too, which is also the run's working directory.
    QVERIFY(QFile::setPermissions(dir.path(), open));
    QVERIFY(QFile::setPermissions(folder, open));

    auto report = [&](const QString &out) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        const QStringList line = prefix + QStringList{kCli, QStringLiteral("report"), in, out};
        // The first element is the program: setpriv under root, otherwise kCli.
        process.start(line.first(), line.mid(1));
        return RunProcess(process, 120000);
    };
    // The page already exists and is writable, so the tool has to write the new page into that
    // file in place; writing it elsewhere and renaming it over the page would need write access to
    // the folder.
    const Run replaced = report(page);
    QVERIFY(replaced.finished);
    QCOMPARE(replaced.status, 0);
    QVERIFY(ReadAll(page).startsWith("%PDF-"));
    // Well above the 12 bytes of the old content, so the file holds a fresh page and not the old
    // text.
    QVERIFY(ReadAll(page).size() > 1000);

    // new.pdf does not exist and the folder takes no new entries, so the run must exit with 2 and
    // create nothing.
    const Run refused = report(folder + QStringLiteral("/new.pdf"));
    QVERIFY(refused.finished);
    QCOMPARE(refused.status, 2);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/new.pdf")));
    QVERIFY(QFile::setPermissions(folder, open | QFile::WriteOwner)); // so the folder can go
}

// A data file exported as PLA solves to the same tree; its minimal sum
// exported as PLA is the same function; a bad PLA is refused with its reason.
void TestCli::plaInAndOut()
{
    // Five variables named pqrstuvw, with the same values as karnaughTermsEvaluateToTheFunction.
    const QString qmt = WriteFile(QStringLiteral("out.qmt"), QmtFile(5, "pqrstuvw", "1X01101100X11101" "0011X1001101X001"));
    const QString pla = m_dir.filePath(QStringLiteral("out.pla"));
    const QString sum = m_dir.filePath(QStringLiteral("sum.pla"));
    const QStringList seed{QStringLiteral("--seed"), QStringLiteral("3")};
    const Run exported = RunCli(QStringList{QStringLiteral("export"), qmt, pla});
    QCOMPARE(exported.status, 0);
    QVERIFY(exported.out.isEmpty());
    // ".type fd" means the PLA carries the don't-care set along with the 1s.
    QVERIFY(ReadAll(pla).contains(".type fd\n"));
    const Run fromQmt = RunCli(QStringList{QStringLiteral("solve"), qmt} + seed);
    const Run fromPla = RunCli(QStringList{QStringLiteral("solve"), pla} + seed);
    QCOMPARE(fromQmt.status, 0);
    // Same seed, same draws: equal output bytes show the PLA carries the same function and the
    // same names.
    QCOMPARE(fromPla.out, fromQmt.out);

    QCOMPARE(RunCli(QStringList{QStringLiteral("export"), qmt, sum, QStringLiteral("--minimal")} + seed).status, 0);
    // ".type f": only the 1s, with no don't-care set.
    QVERIFY(ReadAll(sum).contains(".type f\n"));
    // The sum has the function's 1s and 0s; its don't cares fall either way.
    const QList<Branch> a = *ParseTree(fromQmt.out);
    const QList<Branch> b = *ParseTree(RunCli(QStringList{QStringLiteral("solve"), sum} + seed).out);
    // Every 1 of the original must stay a minterm, and every 0 must stay a maxterm; rows that were
    // X may land in either list of b.
    for (const QString &minterm : a[0].children)
        QVERIFY2(b[0].children.contains(minterm), qPrintable(minterm));
    for (const QString &maxterm : a[1].children)
        QVERIFY2(b[1].children.contains(maxterm), qPrintable(maxterm));

    // Refused, with what is wrong, and nothing written over the input.
    const QString bad = WriteFile(QStringLiteral("bad.pla"), ".i 3\n.o 1\n1x1 1\n");
    const Run refused = RunCli({QStringLiteral("solve"), bad});
    QCOMPARE(refused.status, 2);
    // The message must name the cube it refuses.
    QVERIFY2(QString::fromUtf8(refused.err).startsWith(QString::fromUtf8("Fichero PLA no válido: el cubo «1x1 1»")),
             refused.err.constData());
    // Exporting a file onto itself must exit with 2; the next line checks the file's bytes
    // survived.
    QCOMPARE(RunCli({QStringLiteral("export"), qmt, qmt}).status, 2);
    QCOMPARE(ReadAll(qmt), QmtFile(5, "pqrstuvw", "1X01101100X11101" "0011X1001101X001"));
}

// The whole solution as one JSON object, its counts agreeing with its lists.
void TestCli::jsonOutput()
{
    // 16 values for four variables: eight 1s, seven 0s and one X, which the minterm and maxterm
    // counts below must match.
    const QByteArray values = "0110100110X10110";
    const QString path = WriteFile(QStringLiteral("json.qmt"), QmtFile(4, "wxyzefgh", values));
    const Run run = RunCli({QStringLiteral("solve"), path, QStringLiteral("--format"), QStringLiteral("json"),
                            QStringLiteral("--seed"), QStringLiteral("1")});
    QCOMPARE(run.status, 0);
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(run.out, &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(o[QStringLiteral("numVar")].toInt(), 4);
    // All eight names from the file are listed, though only four variables are in use.
    QCOMPARE(o[QStringLiteral("names")].toArray().size(), 8);
    QCOMPARE(o[QStringLiteral("names")].toArray()[0].toString(), QStringLiteral("w"));
    // The values come back as the same string, X included.
    QCOMPARE(o[QStringLiteral("values")].toString(), QString::fromLatin1(values));
    QCOMPARE(o[QStringLiteral("minterms")].toArray().size(), values.count('1'));
    QCOMPARE(o[QStringLiteral("maxterms")].toArray().size(), values.count('0'));
    for (const char *list : {"sum", "product"}) {
        const QJsonArray terms = o[QString::fromLatin1(list)].toArray();
        const QString prefix = QString::fromLatin1(list);
        QCOMPARE(o[prefix + QStringLiteral("Terms")].toInt(), terms.size());
        int literals = 0;
        for (const QJsonValue &t : terms) {
            const QString pattern = t[QStringLiteral("pattern")].toString();
            QCOMPARE(pattern.size(), 4);
            QVERIFY(!t[QStringLiteral("text")].toString().isEmpty());
            // A '-' marks a variable the term leaves out, so the pattern "1-0-" fixes two
            // variables and counts as 2 literals.
            literals += 4 - int(pattern.count(QLatin1Char('-')));
        }
        QCOMPARE(o[prefix + QStringLiteral("Literals")].toInt(), literals);
        // Both Proven flags are expected true here, even without --exact.
        QVERIFY(o[prefix + QStringLiteral("Proven")].toBool());
    }
}

// QTEST_GUILESS_MAIN builds main around a QCoreApplication; the .moc include supplies the
// meta-object code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
