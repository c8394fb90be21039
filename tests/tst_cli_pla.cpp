// quintora-cli on PLA files of several outputs, and its command-line
// conventions: standard streams, "--", one-line errors, the format of
// export by extension, JSON of functions without a 1 or a 0.
#include "cli_run.h"
#include "hostile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sum, carry and "a or b or c" of three inputs; names given.
const QByteArray kAdder = ".i 3\n.o 3\n.ilb a b c\n.ob s co any\n"
                          "001 101\n010 101\n100 101\n111 111\n011 011\n101 011\n110 011\n.e\n";
// Character r of each string is that output's value on row r, with the row read as the bits a b c
// and a as the high bit; for example, the sum's 1s on 001, 010, 100 and 111 put 1s at positions 1,
// 2, 4 and 7 of "01101001".
const QStringList kAdderValues = {"01101001", "00010111", "01111111"};

// Matches a row index against a pattern of '1', '0' and '-' whose first character tests the row's
// most significant bit; any character other than '1' or '0' matches either bit. For example, "1-0"
// covers row 6 (110) but not row 7 (111), whose last bit meets the '0'.
bool Covers(const QString &pattern, int row)
{
    const int n = int(pattern.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        // Character i is tested against bit n-1-i, so a pattern of n characters spans rows 0 to
        // 2^n-1.
        const bool bit = (row >> (n - 1 - i)) & 1;
        if ((c == QLatin1Char('1') && !bit) || (c == QLatin1Char('0') && bit))
            return false;
    }
    return true;
}

} // namespace

class TestCliPla : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void eachOutputAsAloneThenShared();
    void sharedJsonCoversEveryOutput();
    void conventions_data();
    void conventions();
    void exportReadsBack();
    void jsonOfConstantFunctions_data();
    void jsonOfConstantFunctions();

private:
    // Returns the file's path, or an empty string when it cannot be opened or not every byte is
    // written; WriteOnly truncates, so writing a name twice replaces the first content.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
    }
    // Lives for the whole test case, so every slot writes into the same folder and a file one slot
    // leaves can be seen by the next.
    QTemporaryDir m_dir;
};

// Each output's block is exactly what --output prints for it, by name or by
// number, and the shared block follows, each term naming the outputs it feeds.
void TestCliPla::eachOutputAsAloneThenShared()
{
    const QString path = Write(QStringLiteral("adder.pla"), kAdder);
    // The same seed goes on every run below, so the full run and the single-output runs can be
    // compared block by block.
    const QStringList seed{QStringLiteral("--seed"), QStringLiteral("5")};
    const Run all = RunCli(QStringList{QStringLiteral("solve"), path} + seed);
    QCOMPARE(all.status, 0);
    QCOMPARE(all.err, QByteArray());
    const std::optional<QList<Branch>> tree = ParseTree(all.out);
    QVERIFY(tree);
    const QStringList names{"s", "co", "any"};
    // Each output gives a caption branch and four branches of its own, and one shared branch comes
    // last: for output k the caption sits at 5k and its four branches at 5k+1 to 5k+4, so "co"
    // spans 5 to 9 and the shared branch is at 15.
    QCOMPARE(tree->size(), 3 * 5 + 1);
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(tree->at(5 * k).caption, QString::fromUtf8("Salida «%1»").arg(names[k]));
        const Run alone = RunCli(QStringList{QStringLiteral("solve"), path, QStringLiteral("--output"), names[k]} + seed);
        // Numbers for --output start at 1, so output k is asked for as k+1.
        const Run byNumber =
            RunCli(QStringList{QStringLiteral("solve"), path, QStringLiteral("--output"), QString::number(k + 1)} + seed);
        QCOMPARE(alone.status, 0);
        // Naming an output and numbering it must print the same bytes.
        QCOMPARE(byNumber.out, alone.out);
        const QList<Branch> own = *ParseTree(alone.out);
        // A single-output run prints just the four branches, without the "Salida" caption of the
        // full tree.
        QCOMPARE(own.size(), 4);
        for (int b = 0; b < 4; ++b) {
            QCOMPARE(tree->at(5 * k + 1 + b).caption, own[b].caption);
            QCOMPARE(tree->at(5 * k + 1 + b).children, own[b].children);
        }
    }
    const Branch &shared = tree->last();
    QCOMPARE(shared.caption, QStringLiteral("Karnaugh multisalida"));
    // The sum's four minterms, the carry's three pairs; "any" takes a, b and
    // c, or shares terms: never more than the seven the adder needs plus three.
    QVERIFY(shared.children.size() >= 7 && shared.children.size() <= 10);
    // Each shared line has the form "term: outputs", so the separator must be on every line,
    // including any that "any" shares.
    for (const QString &line : shared.children)
        QVERIFY2(line.contains(QStringLiteral(": ")), qPrintable(line));
}

// The shared cover in JSON feeds every output exactly its function: its 1s
// covered, no fed term on one of its 0s.
void TestCliPla::sharedJsonCoversEveryOutput()
{
    const QString path = Write(QStringLiteral("adder-json.pla"), kAdder);
    const Run run = RunCli({QStringLiteral("solve"), path, QStringLiteral("--format"), QStringLiteral("json"),
                            QStringLiteral("--seed"), QStringLiteral("2")});
    QCOMPARE(run.status, 0);
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(o[QStringLiteral("numVar")].toInt(), 3);
    const QJsonArray outputs = o[QStringLiteral("outputs")].toArray();
    QCOMPARE(outputs.size(), 3);
    const QJsonObject shared = o[QStringLiteral("shared")].toObject();
    const QJsonArray terms = shared[QStringLiteral("terms")].toArray();
    // The stated count must equal the array length, so a count that disagrees with the listed
    // terms fails.
    QCOMPARE(shared[QStringLiteral("termCount")].toInt(), terms.size());
    QVERIFY(shared[QStringLiteral("proven")].toBool());
    int literals = 0;
    // Each term adds one literal per non-dash position, so "1-0" adds 2 and "---" adds 0.
    for (const QJsonValue &t : terms)
        literals += 3 - int(t[QStringLiteral("pattern")].toString().count(QLatin1Char('-')));
    QCOMPARE(shared[QStringLiteral("literals")].toInt(), literals);
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(outputs[k][QStringLiteral("values")].toString(), kAdderValues[k]);
        QVERIFY(outputs[k][QStringLiteral("sumProven")].toBool());
        // All eight rows are checked both ways: a 1 must be covered by some term fed to output k,
        // and a 0 must be covered by none, since any fed term lighting it would set covered.
        for (int r = 0; r < 8; ++r) {
            bool covered = false;
            for (const QJsonValue &t : terms)
                if (t[QStringLiteral("outputs")].toString()[k] == QLatin1Char('1')
                    && Covers(t[QStringLiteral("pattern")].toString(), r))
                    covered = true;
            QCOMPARE(covered, kAdderValues[k][r] == QLatin1Char('1'));
        }
    }
}

void TestCliPla::conventions_data()
{
    QTest::addColumn<QString>("line"); // a shell line; $CLI, $DIR
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");  // contained in stderr; empty: stderr empty
    QTest::addColumn<QString>("out");  // contained in stdout; "-": stdout empty

    QTest::newRow("unknown option named in one line")
        << "\"$CLI\" solve \"$DIR/f.qmt\" --fast" << 2 << QString::fromUtf8("opción desconocida «--fast»") << "-";
    QTest::newRow("option of another command") << "\"$CLI\" solve \"$DIR/f.qmt\" --minimal" << 2
                                               << "es de la orden export" << "-";
    QTest::newRow("missing file in Spanish, with its name")
        << "\"$CLI\" solve \"$DIR/none.qmt\"" << 2 << QString::fromUtf8("none.qmt»: no existe el fichero") << "-";
    // The cd makes "-dash.qmt" a name relative to DIR, and after "--" the leading dash must be
    // read as a file, not an option.
    QTest::newRow("-- ends the options") << "cd \"$DIR\" && \"$CLI\" solve --seed 1 -- -dash.qmt" << 0 << "" << "Karnaugh";
    // "-" as the file reads standard input; with no names given, the inputs print as a, b and c.
    QTest::newRow("PLA from standard input") << "printf '.i 3\\n.o 1\\n11- 1\\n' | \"$CLI\" solve - --seed 1" << 0 << ""
                                             << QString::fromUtf8("Karnaugh\n  a·b\n");
    QTest::newRow("data file from standard input") << "\"$CLI\" solve - --seed 1 < \"$DIR/f.qmt\"" << 0 << ""
                                                   << "S.O.P. MinTerm";
    QTest::newRow("export to standard output as PLA") << "\"$CLI\" export \"$DIR/f.qmt\" -" << 0 << "" << ".type fd";
    QTest::newRow("export refuses an extension it cannot write")
        << "\"$CLI\" export \"$DIR/f.qmt\" \"$DIR/out.txt\"" << 2 << "se escriben ficheros .pla y .qmt" << "-";
    QTest::newRow("no 1: JSON with an empty sum, status 1")
        << "printf '.i 3\\n.o 1\\n' | \"$CLI\" solve - --format json" << 1 << "" << "\"sumTerms\": 0";
    // The tool's status is kept in s before test replaces $?, and the row then requires no file to
    // have been made.
    QTest::newRow("no 1: no minimal sum written, status 1")
        << "printf '.i 3\\n.o 1\\n' | \"$CLI\" export - \"$DIR/none.pla\" --minimal; s=$?; test ! -e \"$DIR/none.pla\" && exit $s"
        << 1 << QString::fromUtf8("No hay ningún 1") << "-";
    // A function that is always 1 has zero product terms, shown as an empty array, not as a term
    // "1".
    QTest::newRow("no 0: empty product in JSON")
        << "printf '.i 3\\n.o 1\\n--- 1\\n' | \"$CLI\" solve - --format json --seed 1" << 0 << ""
        << "\"product\": [\n    ],\n    \"productLiterals\": 0,\n    \"productProven\": true,\n    \"productTerms\": 0";
    QTest::newRow("no 0: the tree still shows 1") << "printf '.i 3\\n.o 1\\n--- 1\\n' | \"$CLI\" solve - --seed 1" << 0
                                                   << "" << "Karnaugh P.O.S.\n  1\n";
    QTest::newRow("unknown output") << "\"$CLI\" solve \"$DIR/adder.pla\" --output z" << 2
                                    << QString::fromUtf8("No hay ninguna salida «z»; el fichero tiene: s, co, any") << "-";
    QTest::newRow("report of several outputs needs one")
        << "\"$CLI\" report \"$DIR/adder.pla\" \"$DIR/r.pdf\"" << 2 << "elija una salida con --output" << "-";
    // Refusals name what is wrong in one short line, file content escaped.
    QTest::newRow(".p 8 of a parity file cut after four cubes")
        << "printf '.i 3\\n.o 1\\n.p 8\\n001 1\\n010 1\\n100 1\\n111 1\\n' | \"$CLI\" solve -" << 2
        << QString::fromUtf8(".p anuncia 8 cubos y el fichero tiene 4 (línea 3)") << "-";
    QTest::newRow(".i given again with another value")
        << "printf '.i 3\\n111 1\\n.i 4\\n0000 1\\n' | \"$CLI\" solve -" << 2
        << QString::fromUtf8("«.i 4» contradice «.i 3» de la línea 1 (línea 3)") << "-";
    // The raw escape bytes must come back in the message spelled as \e and \x07, which
    // conventions() checks with hostile::QuotesNothingRaw.
    QTest::newRow("escape sequences in a directive")
        << "printf '.i 3\\n.\\033]0;owned\\007\\033[2J 1\\n' | \"$CLI\" solve -" << 2
        << QString::fromUtf8("directiva «.\\e]0;owned\\x07\\e[2J» no admitida (línea 2)") << "-";
    QTest::newRow("escape sequence in an output name")
        << "printf '.i 3\\n.o 1\\n.ob \\033[31mred\\n111 1\\n' | \"$CLI\" solve -" << 2
        << QString::fromUtf8("«\\e[31mred» tiene caracteres no imprimibles (línea 3)") << "-";
    // A line of a million '1's must be refused with a message quoting only its shortened start,
    // ending in "…", so the one-line rule still holds.
    QTest::newRow("a cube line of a megabyte")
        << "{ printf '.i 3\\n.o 1\\n'; head -c 1000000 /dev/zero | tr '\\0' 1; } | \"$CLI\" solve -" << 2
        << QString::fromUtf8("1111…» no tiene 3 entradas y una salida (línea 3)") << "-";
    // Two names of 400 characters each are listed in the error, and the message still has to fit
    // the one-line check.
    QTest::newRow("unknown output among long names")
        << "n=$(head -c 400 /dev/zero | tr '\\0' n); printf \".i 2\\n.o 2\\n.ob $n $n.2\\n11 11\\n\" > \"$DIR/long.pla\"; "
           "\"$CLI\" solve \"$DIR/long.pla\" --output z"
        << 2 << QString::fromUtf8("No hay ninguna salida «z»; el fichero tiene: nnnn") << "-";
    QTest::newRow("two inputs solved") << "printf '.i 2\\n.o 1\\n1- 1\\n' | \"$CLI\" solve - --seed 1" << 0 << ""
                                       << "Karnaugh\n  a\n";
}

void TestCliPla::conventions()
{
    QFETCH(QString, line);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(QString, out);
    // The same three-variable table serves as f.qmt and -dash.qmt; its CRLF line ends are written
    // as they stand.
    const QByteArray qmt = "NumVar:3\r\nNomVar:abcdefgh\r\nTabla:0,1,1,0,1,0,0,1\r\nCRC:32S\r\n";
    // The files are written again for every row, so a row that changed one leaves no trace in the
    // next.
    QVERIFY(!Write(QStringLiteral("f.qmt"), qmt).isEmpty());
    QVERIFY(!Write(QStringLiteral("-dash.qmt"), qmt).isEmpty());
    QVERIFY(!Write(QStringLiteral("adder.pla"), kAdder).isEmpty());
    const Run run = RunShell(line, {{QStringLiteral("DIR"), m_dir.path()}});
    QVERIFY(run.finished);
    QCOMPARE(run.status, status);
    const QString stderrText = QString::fromUtf8(run.err);
    // An empty expected err means stderr must be empty. Otherwise stderr must contain it, end its
    // single line with one newline, and hold no raw control text once that newline is cut off.
    if (err.isEmpty()) {
        QCOMPARE(stderrText, QString());
    } else {
        QVERIFY2(stderrText.contains(err), qPrintable(stderrText));
        QCOMPARE(stderrText.count(QLatin1Char('\n')), 1); // one line, not the whole help
        QVERIFY2(hostile::QuotesNothingRaw(stderrText.chopped(1)), qPrintable(stderrText.left(200)));
    }
    // "-" asks for an empty stdout; any other value need only appear in it.
    if (out == QLatin1String("-"))
        QCOMPARE(run.out, QByteArray());
    else
        QVERIFY2(QString::fromUtf8(run.out).contains(out), run.out.constData());
}

// Written back as PLA, every output reads back the same; the shared cover
// written with --minimal keeps every output's 1s and 0s; a .qmt keeps the
// function of one output.
void TestCliPla::exportReadsBack()
{
    const QString path = Write(QStringLiteral("adder-export.pla"), kAdder);
    const QString copy = m_dir.filePath(QStringLiteral("copy.pla"));
    const QString minimal = m_dir.filePath(QStringLiteral("minimal.pla"));
    const QString one = m_dir.filePath(QStringLiteral("carry.qmt"));
    QCOMPARE(RunCli({QStringLiteral("export"), path, copy}).status, 0);
    // With --minimal the written PLA holds the shared cover, and the .ob line keeps the three
    // output names.
    QCOMPARE(RunCli({QStringLiteral("export"), path, minimal, QStringLiteral("--minimal")}).status, 0);
    QVERIFY(ReadAll(minimal).contains(".type f\n"));
    QVERIFY(ReadAll(minimal).contains(".ob s co any\n"));
    QCOMPARE(RunCli({QStringLiteral("export"), path, one, QStringLiteral("--output"), QStringLiteral("co")}).status, 0);
    // A .qmt takes one function, so exporting all three outputs without --output ends with status
    // 2.
    QCOMPARE(RunCli({QStringLiteral("export"), path, m_dir.filePath(QStringLiteral("all.qmt"))}).status, 2);
    // A file of several outputs solves to JSON with an "outputs" array, and a single function puts
    // its "values" at the top level; the lambda reads both into one list.
    auto values = [](const QString &file) {
        const Run run = RunCli({QStringLiteral("solve"), file, QStringLiteral("--format"), QStringLiteral("json"),
                                QStringLiteral("--seed"), QStringLiteral("1")});
        const QJsonObject o = QJsonDocument::fromJson(run.out).object();
        QStringList list;
        if (o.contains(QStringLiteral("outputs")))
            for (const QJsonValue &v : o[QStringLiteral("outputs")].toArray())
                list << v[QStringLiteral("values")].toString();
        else
            list << o[QStringLiteral("values")].toString();
        return list;
    };
    QCOMPARE(values(copy), kAdderValues);
    QCOMPARE(values(minimal), kAdderValues); // the adder has no don't care
    QCOMPARE(values(one), QStringList{kAdderValues[1]});
}

// A function with no 0 has the empty product (it is 1), one with no 1 the
// empty sum (it is 0): no term, no pattern "" and no term "1" or "0" that
// lights nothing; the other form is the one term of all dashes. The same
// holds for each output of a file of several.
void TestCliPla::jsonOfConstantFunctions_data()
{
    QTest::addColumn<QByteArray>("pla");
    QTest::addColumn<QStringList>("sums");     // per output: the sum's patterns, "|" between
    QTest::addColumn<QStringList>("products"); // the same for the product
    QTest::addColumn<int>("status");
    // An empty string in a column means that form has no term at all.
    QTest::newRow("no 0") << QByteArray(".i 3\n.o 1\n--- 1\n") << QStringList{"---"} << QStringList{""} << 0;
    QTest::newRow("no 1") << QByteArray(".i 3\n.o 1\n") << QStringList{""} << QStringList{"---"} << 1;
    // Don't cares alone give neither a 1 nor a 0, so both forms are empty, and the missing 1 gives
    // status 1.
    QTest::newRow("only don't cares") << QByteArray(".i 3\n.o 1\n--- -\n") << QStringList{""} << QStringList{""} << 1;
    QTest::newRow("no 0 with don't cares") << QByteArray(".i 3\n.o 1\n--- 1\n1-- -\n") << QStringList{"---"}
                                           << QStringList{""} << 0;
    // The first cube makes output 1 constant 1, output 2 constant 0 and output 3 all don't care.
    // The other two set output 4 wherever a or b is 0, so its only 0s are 110 and 111, the product
    // "11-". The status stays 0 although two outputs have no 1.
    QTest::newRow("several outputs") << QByteArray(".i 3\n.o 4\n--- 10-0\n0-- 0001\n-0- 0001\n")
                                     << QStringList{"---", "", "", "-0-|0--"} << QStringList{"", "---", "", "11-"} << 0;
}

void TestCliPla::jsonOfConstantFunctions()
{
    QFETCH(QByteArray, pla);
    QFETCH(QStringList, sums);
    QFETCH(QStringList, products);
    QFETCH(int, status);
    const QString path = Write(QStringLiteral("constant.pla"), pla);
    const Run run = RunCli({QStringLiteral("solve"), path, QStringLiteral("--format"), QStringLiteral("json"),
                            QStringLiteral("--seed"), QStringLiteral("1")});
    QCOMPARE(run.status, status);
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    // With one output the top-level object is the function itself, so it is wrapped in an array of
    // one to share the loop below.
    const QJsonArray outputs = sums.size() > 1 ? o[QStringLiteral("outputs")].toArray() : QJsonArray{o};
    QCOMPARE(outputs.size(), sums.size());
    for (int k = 0; k < outputs.size(); ++k) {
        const QJsonObject f = outputs[k].toObject();
        for (const QString &form : {QStringLiteral("sum"), QStringLiteral("product")}) {
            const QString expected = (form == QLatin1String("sum") ? sums : products)[k];
            const QJsonArray terms = f[form].toArray();
            QStringList patterns;
            int literals = 0;
            for (const QJsonValue &t : terms) {
                const QString pattern = t[QStringLiteral("pattern")].toString();
                // Every term must have three characters, so an empty pattern can never stand in
                // for a constant.
                QCOMPARE(pattern.size(), 3);
                QVERIFY(!t[QStringLiteral("text")].toString().isEmpty());
                patterns << pattern;
                literals += 3 - int(pattern.count(QLatin1Char('-')));
            }
            // Sorting makes term order irrelevant; '-' sorts before '0', so "0--" and "-0-" join
            // as "-0-|0--".
            patterns.sort();
            QCOMPARE(patterns.join(QLatin1Char('|')), expected);
            // The keys are built from the form's name, for example sumTerms or productLiterals,
            // and must agree with the terms actually listed.
            QCOMPARE(f[form + QStringLiteral("Terms")].toInt(), terms.size());
            QCOMPARE(f[form + QStringLiteral("Literals")].toInt(), literals);
        }
    }
}

QTEST_GUILESS_MAIN(TestCliPla)
#include "tst_cli_pla.moc"
