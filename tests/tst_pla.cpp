// PLA files: reading the types f, fd, fr and fdr with any number of outputs,
// refusing what is not a valid PLA of 1 to 8 inputs, opening one for the
// window, and writing files that read back the same.
#include "excerpt.h"
#include "functionfile.h"
#include "hostile.h"
#include "pla.h"
#include "solver.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace quintora;

// Each _data slot below fills a table of rows with QTest::newRow, and Qt Test runs the slot of the
// same name once per row, where QFETCH reads that row's columns.
class TestPla : public QObject {
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void excerpt_data();
    void excerpt();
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
    // One character per row of the truth table, '0', '1' or 'X', with the first input as the most
    // significant bit: in ".i 3", the cube "1-1" covers rows 101 and 111, that is 5 and 7.
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("names"); // the first numVar names

    // With no .type the reader takes fd: "1-1 1" sets rows 5 and 7, and "000 -" makes row 0 a
    // don't care, giving "X0000101".
    QTest::newRow("fd by default, don't cares") << QByteArray(".i 3\n.o 1\n1-1 1\n000 -\n.e\n") << "X0000101" << "abc";
    // Under f only the 1s are read: "11-" sets rows 6 and 7, and the "0" and "-" cubes leave rows
    // 0 and 1 at 0.
    QTest::newRow("type f ignores 0 and -") << QByteArray(".i 3\n.o 1\n.type f\n11- 1\n000 0\n001 -\n") << "00000011"
                                            << "abc";
    // "11- 1" sets rows 6 and 7, and "0-- 0" fixes rows 0 to 3; rows 4 and 5 are named by no cube
    // and read as X.
    QTest::newRow("type fr: unset rows are free") << QByteArray(".i 3\n.o 1\n.type fr\n11- 1\n0-- 0\n") << "0000XX11"
                                                  << "abc";
    // The text after '#' is dropped even at the end of a directive; "--11" covers every row whose
    // last two bits are 1, that is 3, 7, 11 and 15.
    QTest::newRow("names from .ilb, comments, no blank before the output")
        << QByteArray("# made by hand\n.i 4\n.o 1\n.ilb p Q r s # names\n.ob out\n.p 1\n--11 1\n.end\n")
        << "0001000100010001" << "pQrs";
    // If any name is longer than one letter, every name falls back to the default letters.
    QTest::newRow("names not single letters: a to h") << QByteArray(".i 3\n.o 1\n.ilb x1 y z\n111 1\n") << "00000001"
                                                       << "abc";
    QTest::newRow("names repeated: a to h") << QByteArray(".i 3\n.o 1\n.ilb x x z\n111 1\n") << "00000001" << "abc";
    // "1-------" covers rows 128 to 255, so the value string has 128 '0' characters and then 128
    // '1' characters.
    QTest::newRow("eight inputs") << QByteArray(".i 8\n.o 1\n1------- 1\n") << QString(128, QLatin1Char('0')) + QString(128, QLatin1Char('1'))
                                  << "abcdefgh";
    // With no cube, every row reads as 0.
    QTest::newRow("no cube: all 0") << QByteArray(".i 3\n.o 1\n.e\n") << "00000000" << "abc";
    // What the best-known minimiser writes with -o fd: a 1 and a don't care
    // of the same row make it a don't care.
    QTest::newRow("fd: 1 and don't care overlap") << QByteArray(".i 3\n.o 1\n.type fd\n1-1 1\n111 -\n") << "0000010X"
                                                  << "abc";
    // "11- 1" gives rows 6 and 7 and "0-- 0" gives rows 0 to 3; "111 -" turns row 7 from 1 to X,
    // and rows 4 and 5 stay free.
    QTest::newRow("fdr: don't cares win, unset rows free")
        << QByteArray(".i 3\n.o 1\n.type fdr\n11- 1\n0-- 0\n111 -\n") << "0000XX1X" << "abc";
    // Under fd the 1 of row 7 survives the later "111 0", and '~' changes no row.
    QTest::newRow("fd: 0 and ~ say nothing") << QByteArray(".i 3\n.o 1\n11- 1\n111 0\n110 ~\n") << "00000011" << "abc";
    // With one input there are two rows, and the single name is 'a'.
    QTest::newRow("one input") << QByteArray(".i 1\n.o 1\n1 1\n") << "01" << "a";
    // Only the 0s are listed, so every row outside "0--" (rows 4 to 7) is 1, whatever the "111 1"
    // cube says.
    QTest::newRow("r: the 1s are what is not 0") << QByteArray(".i 3\n.o 1\n.type r\n0-- 0\n111 1\n") << "00001111"
                                                 << "abc";
    // Rows 0 to 3 are 0 and rows 6 and 7 are X; rows 4 and 5 are listed as neither, so they are 1.
    QTest::newRow("dr: the 1s are what is neither 0 nor -") << QByteArray(".i 3\n.o 1\n.type dr\n0-- 0\n11- -\n")
                                                            << "000011XX" << "abc";
    // A directive given again with the same value changes nothing; a count
    // is the same however it is written.
    QTest::newRow("the same values again") << QByteArray(".i 3\n.o 1\n.type f\n.ilb x y z\n.p 1\n111 1\n"
                                                         ".i 03\n.o 1\n.type f\n.ilb x y z\n.p 1\n")
                                           << "00000001" << "xyz";
    // With no .o the file reads with one output; the "000 1" after .e is never read, so row 0
    // stays 0 and .p 1 matches the single cube.
    QTest::newRow(".p counts the cubes before .e") << QByteArray(".i 3\n.p 1\n111 1\n.e\n000 1\n") << "00000001"
                                                   << "abc";
    // A count of zero cubes agrees with a file that has none.
    QTest::newRow(".p 0 and no cube") << QByteArray(".i 3\n.p 0\n") << "00000000" << "abc";
    // The cubes read before ".o 1" keep their place: "111" sets row 7 and "000" sets row 0.
    QTest::newRow(".o 1 after cubes read with one output") << QByteArray(".i 3\n111 1\n.o 1\n000 1\n") << "10000001"
                                                           << "abc";
    // The digits of the format's older writers: 4 for 1, 3 for 0 and 2 for -
    // in outputs, 2 for - in inputs.
    QTest::newRow("fdr: 4 for 1, 3 for 0, 2 for -")
        << QByteArray(".i 3\n.o 1\n.type fdr\n0-- 0\n11- 2\n100 4\n101 3\n") << "000010XX" << "abc";
    // "0-- 0" fixes rows 0 to 3 and "101 3" fixes row 5 at 0; rows 4, 6 and 7 are in neither, so
    // they are 1.
    QTest::newRow("dr: 3 is a 0, not a 1") << QByteArray(".i 3\n.o 1\n.type dr\n0-- 0\n101 3\n") << "00001011"
                                          << "abc";
    // "2-1" reads as "--1", covering the odd rows 1, 3, 5 and 7.
    QTest::newRow("2 for - in inputs") << QByteArray(".i 3\n.o 1\n2-1 1\n") << "01010101" << "abc";
}

// Parses each row's text and compares the values, the variable count and the first numVar names
// with the expected ones.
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
    // A part of the Spanish error that the message must contain, often with the line number it
    // reports.
    QTest::addColumn<QString>("says");

    // Inputs must stay within 1 to 8, so both 9 and 0 are refused.
    QTest::newRow("nine inputs") << QByteArray(".i 9\n.o 1\n") << "9 entradas";
    QTest::newRow("no input") << QByteArray(".i 0\n.o 1\n") << "0 entradas";
    // The output count is refused above 32 and at 0.
    QTest::newRow("33 outputs") << QByteArray(".i 3\n.o 33\n") << "33 salidas";
    QTest::newRow("no output") << QByteArray(".i 3\n.o 0\n") << "0 salidas";
    QTest::newRow(".o without a number") << QByteArray(".i 3\n.o x\n") << ".o sin";
    // With ".o 2" each cube needs two output characters, so "111 1" is one short.
    QTest::newRow("cube without its second output") << QByteArray(".i 3\n.o 2\n111 1\n") << "3 entradas y 2 salidas";
    QTest::newRow("bad character in a cube") << QByteArray(".i 3\n.o 1\n1x1 1\n") << "no v\u00e1lido";
    QTest::newRow("bad output") << QByteArray(".i 3\n.o 1\n111 x\n") << "salida";
    // A cube's input part must have exactly .i characters, neither fewer nor more.
    QTest::newRow("cube too narrow") << QByteArray(".i 4\n.o 1\n111 1\n") << "4 entradas y una salida";
    QTest::newRow("cube too wide") << QByteArray(".i 3\n.o 1\n1111 1\n") << "3 entradas y una salida";
    // "1-1 1" covers rows 5 and 7, and "1-- 0" covers rows 4 to 7; the lowest row in both is 5,
    // and the line reported is 5, that of the second cube.
    QTest::newRow("1 and 0 in fr") << QByteArray(".i 3\n.o 1\n.type fr\n1-1 1\n1-- 0\n")
                                   << "la fila 5 es 1 y 0 (l\u00ednea 5)";
    QTest::newRow("1 and 0 in fdr, second output")
        << QByteArray(".i 3\n.o 2\n.ob p q\n.type fdr\n1-1 11\n1-- -0\n") << "la fila 5 de la salida \u00abq\u00bb es 1 y 0 (l\u00ednea 6)";
    // In ".i 2", "1-" covers rows 2 and 3 and "0-" covers rows 0 and 1, so only the third cube
    // clashes, first on row 2.
    QTest::newRow("1 and 0 from cubes of one input part") << QByteArray(".i 2\n.o 1\n.type fr\n1- 1\n0- 0\n1- 0\n")
                                                          << "la fila 2 es 1 y 0 (l\u00ednea 6)";
    QTest::newRow("unknown type") << QByteArray(".i 3\n.o 1\n.type fx\n") << "fx";
    QTest::newRow("unknown directive") << QByteArray(".i 3\n.o 1\n.phase 1\n") << ".phase";
    // A cube before .i has no width to be checked against, so it is refused.
    QTest::newRow("cube before .i") << QByteArray("111 1\n.i 3\n") << "antes de .i";
    QTest::newRow("no .i") << QByteArray(".o 1\n") << "falta .i";
    // The eight bytes of a PNG signature are refused as not a valid PLA.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n", 8) << "no v\u00e1lido";

    // .p names the count of cubes: a parity file cut after its fourth cube.
    QTest::newRow(".p 8, four cubes") << QByteArray(".i 3\n.o 1\n.type fr\n.p 8\n000 0\n001 1\n010 1\n011 0\n")
                                      << ".p anuncia 8 cubos y el fichero tiene 4 (l\u00ednea 4)";
    QTest::newRow(".p 1, two cubes") << QByteArray(".i 3\n.p 1\n111 1\n000 1\n.e\n")
                                     << ".p anuncia 1 cubos y el fichero tiene 2 (l\u00ednea 2)";
    QTest::newRow(".p without a number") << QByteArray(".i 3\n.p x\n") << ".p sin un n\u00famero de cubos (l\u00ednea 2)";
    // Given again with another value: the cubes before would be read anew.
    QTest::newRow(".i again") << QByteArray(".i 3\n111 1\n.i 4\n0000 1\n")
                              << "\u00ab.i 4\u00bb contradice \u00ab.i 3\u00bb de la l\u00ednea 1 (l\u00ednea 3)";
    // A directive repeated with another value is refused, and the message quotes both and gives
    // the line of the earlier one.
    QTest::newRow(".o again") << QByteArray(".i 2\n.o 1\n11 1\n.o 2\n11 11\n")
                              << "\u00ab.o 2\u00bb contradice \u00ab.o 1\u00bb de la l\u00ednea 2 (l\u00ednea 4)";
    // Unlike ".o 1" on row 77, ".o 2" cannot come after cubes read with one output.
    QTest::newRow(".o after cubes of one output") << QByteArray(".i 2\n11 1\n.o 2\n11 11\n")
                                                  << "\u00ab.o 2\u00bb llega tras cubos le\u00eddos con una salida (l\u00ednea 3)";
    QTest::newRow(".p again") << QByteArray(".i 2\n.p 1\n11 1\n.p 2\n00 1\n") << "contradice \u00ab.p 1\u00bb";
    QTest::newRow(".type again") << QByteArray(".i 2\n.type f\n11 1\n.type fr\n") << "contradice \u00ab.type f\u00bb";
    QTest::newRow(".ilb again") << QByteArray(".i 2\n.ilb a b\n.ilb b a\n") << "\u00ab.ilb b a\u00bb contradice";
    QTest::newRow(".ob again") << QByteArray(".i 2\n.o 2\n.ob p q\n.ob p r\n") << "\u00ab.ob p r\u00bb contradice";
    // A quotation holding "%2" stays as the file has it.
    QTest::newRow("percent signs in a repeated directive") << QByteArray(".i 2\n.ilb a b\n.ilb %1 %3\n")
                                                           << "\u00ab.ilb %1 %3\u00bb contradice \u00ab.ilb a b\u00bb de la l\u00ednea 2 (l\u00ednea 3)";
    // "%2%3" counts as four input characters against three inputs, and the quote shows the percent
    // signs as the file has them.
    QTest::newRow("percent signs in a cube") << QByteArray(".i 3\n.o 1\n%2%3 1\n")
                                             << "el cubo \u00ab%2%3 1\u00bb no tiene 3 entradas y una salida";
    // Each of .o, .p and .type takes exactly one word; anything more is refused.
    QTest::newRow("words after .o") << QByteArray(".i 3\n.o 1 7\n") << "\u00ab.o 1 7\u00bb tiene palabras de m\u00e1s (l\u00ednea 2)";
    QTest::newRow("words after .p") << QByteArray(".i 3\n.p 3 4\n") << "\u00ab.p 3 4\u00bb tiene palabras de m\u00e1s";
    QTest::newRow("words after .type") << QByteArray(".i 3\n.type fd x\n") << "\u00ab.type fd x\u00bb tiene palabras";

    // Hostile files: every refusal quotes a short excerpt, escaped.
    QTest::newRow("escapes in a directive") << ".i 3\n." + hostile::kEscapes + "\n" << "\u00ab.\\e]0;owned\\x07\\e[2J\u00bb";
    // The unknown type is quoted with its ESC bytes written as "\e".
    QTest::newRow("escapes as the type") << ".i 3\n.type " + hostile::kEscapes + "\n" << "tipo \u00ab\\e]0;owned";
    // The literal is split in two so that the hex escape \x1b stops there and does not take in the
    // '1' that follows.
    QTest::newRow("escape in a cube") << QByteArray(".i 3\n.o 1\n1\x1b" "1 1\n") << "\u00ab1\\e1 1\u00bb";
    // The character after the three inputs is taken as the output even with no blank before it,
    // and it is quoted escaped.
    QTest::newRow("escape as an output") << QByteArray(".i 3\n.o 1\n111\x1b\n") << "la salida \u00ab\\e\u00bb";
    QTest::newRow("C1 byte in a cube") << ".i 3\n.o 1\n1" + hostile::kC1 + "\n" << "\u00ab1\\x9b2J\u00bb";
    // Output names taken from .ob are checked too, and refused names are shown escaped.
    QTest::newRow("escapes in an output name") << ".i 3\n.o 1\n.ob " + hostile::kEscapes + "\n111 1\n"
                                               << "el nombre de salida \u00ab\\e]0;owned\\x07\\e[2J\u00bb";
    // A line of a million '1' characters is quoted as its first 40 characters followed by an
    // ellipsis.
    QTest::newRow("megabyte cube") << ".i 3\n.o 1\n" + hostile::Megabyte('1') + "\n"
                                   << "\u00ab" + QString(40, QLatin1Char('1')) + "\u2026\u00bb no tiene 3 entradas";
    // The line holds "1x" followed by nearly a megabyte of blanks, and it is still refused for its
    // width.
    QTest::newRow("megabyte of words") << ".i 3\n.o 1\n" + hostile::Megabyte(' ').replace(0, 1, "1").replace(1, 1, "x")
                                              + "\n"
                                       << "no tiene 3 entradas";
    QTest::newRow("megabyte directive") << ".i 3\n." + hostile::Megabyte('x') + "\n" << "\u00ab.xxxxx";
    QTest::newRow("megabyte output name in a clash")
        << ".i 1\n.o 2\n.ob a " + hostile::Megabyte('n') + "\n.type fr\n1 01\n1 00\n"
        << "la fila 1 de la salida \u00ab" + QString(40, QLatin1Char('n')) + "\u2026\u00bb es 1 y 0 (l\u00ednea 6)";
    // The quote covers the whole directive, so ".ob " uses 4 of the 40 characters and leaves 36
    // for the name.
    QTest::newRow("megabyte output names again") << ".i 1\n.o 1\n.ob a\n.ob " + hostile::Megabyte('n') + "\n"
                                                 << "\u00ab.ob " + QString(36, QLatin1Char('n')) + "\u2026\u00bb contradice";
}

// Every refusal begins with the same prefix, holds its fragment and quotes no raw control
// character; only the first 200 characters are shown on a failure.
void TestPla::refuses()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, says);
    const PlaRead read = ParsePla(text);
    QVERIFY(!read.ok);
    QVERIFY2(read.error.startsWith(QStringLiteral("Fichero PLA no v\u00e1lido: ")), qPrintable(read.error));
    QVERIFY2(read.error.contains(says), qPrintable(read.error));
    QVERIFY2(hostile::QuotesNothingRaw(read.error), qPrintable(read.error.left(200)));
}

// What a message may quote of a file: at most 40 characters then "…",
// escapes counted, and nothing unprintable as it is.
void TestPla::excerpt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // True when the text holds nothing that Excerpt has to escape.
    QTest::addColumn<bool>("printable");
    // Printable non-ASCII characters such as the middle dot and ñ are kept as they are.
    QTest::newRow("plain, accented") << QString::fromUtf8("a·b ñ") << QString::fromUtf8("a·b ñ") << true;
    QTest::newRow("40 characters whole") << QString(40, QLatin1Char('a')) << QString(40, QLatin1Char('a')) << true;
    // At 41 characters the text is cut to 40 and the ellipsis is added.
    QTest::newRow("41 cut") << QString(41, QLatin1Char('a')) << QString(40, QLatin1Char('a')) + QChar(0x2026) << true;
    // ESC becomes two characters, "\e", and 39 + 2 = 41 goes past 40, so the escape is dropped
    // whole and not split.
    QTest::newRow("an escape that no longer fits") << QString(39, QLatin1Char('a')) + QChar(0x1b)
                                                   << QString(39, QLatin1Char('a')) + QChar(0x2026) << false;
    // ESC, tab, CR and LF have letter escapes, while BEL, having none, is written in \x form.
    QTest::newRow("ESC, BEL, tab, line ends") << QStringLiteral("\x1b[1m\a\t\r\n")
                                              << QStringLiteral("\\e[1m\\x07\\t\\r\\n") << false;
    // DEL and C1 controls are written as \x followed by two hex digits.
    QTest::newRow("DEL and C1") << QStringLiteral("\x7f") + QChar(0x9b) << QStringLiteral("\\x7f\\x9b") << false;
    // A backslash is doubled, so a real "\e" in the text is not confused with an escaped ESC.
    QTest::newRow("backslash") << QStringLiteral("a\\e") << QStringLiteral("a\\\\e") << true;
    QTest::newRow("line separator, right-to-left override") << QString(QChar(0x2028)) + QChar(0x202e)
                                                             << QStringLiteral("\\u2028\\u202e") << false;
    // A four-byte UTF-8 character, which QString holds as a surrogate pair, is kept; a high
    // surrogate with no partner is escaped.
    QTest::newRow("pair kept, lone surrogate escaped") << QString::fromUtf8("\xf0\x9f\x99\x82") + QChar(0xd800)
                                                       << QString::fromUtf8("\xf0\x9f\x99\x82") + QStringLiteral("\\ud800")
                                                       << false;
}

// Checks the QString overload of Excerpt and IsPrintable; rows that survive a round trip through
// Latin-1 are also checked through the byte overload.
void TestPla::excerpt()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(bool, printable);
    QCOMPARE(Excerpt(text), shown);
    QCOMPARE(IsPrintable(text), printable);
    // Bytes read as Latin-1 are quoted alike, however many follow.
    const QByteArray latin1 = text.toLatin1();
    // Only rows whose characters all fit in Latin-1 take this path; the line separator and
    // surrogate rows skip it.
    if (QString::fromLatin1(latin1) == text)
        QCOMPARE(Excerpt(QByteArrayView(latin1 + QByteArray(shown.endsWith(QChar(0x2026)) ? 1000 : 0, 'z'))), shown);
}

void TestPla::readsSeveralOutputs_data()
{
    QTest::addColumn<QByteArray>("text");
    // One value string per output, in the order of the cube's output characters.
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("outputNames");

    // "01" and "10" set s on rows 1 and 2, and "11 01-" sets c on row 3 and makes d an X there.
    QTest::newRow("half adder with names, fd") << QByteArray(".i 2\n.o 3\n.ilb x y\n.ob s c d\n01 100\n10 100\n11 01-\n")
                                               << QStringList{"0110", "0001", "000X"} << QStringList{"s", "c", "d"};
    // Without .ob the outputs are called f0, f1 and so on; under f, "1--" gives rows 4 to 7 and
    // "--1" gives the odd rows.
    QTest::newRow("no .ob: f0, f1") << QByteArray(".i 3\n.o 2\n.type f\n1-- 10\n--1 01\n")
                                    << QStringList{"00001111", "01010101"} << QStringList{"f0", "f1"};
    // A .ob that lists one name for two outputs is ignored, and the made-up names are used.
    QTest::newRow(".ob of another count: made up") << QByteArray(".i 2\n.o 2\n.ob s\n11 11\n")
                                                   << QStringList{"0001", "0001"} << QStringList{"f0", "f1"};
    // Each output's unset rows are free on their own: rows 1 and 2 are X in both, but row 0 is 1
    // in f0 and 0 in f1.
    QTest::newRow("fr, each output its own free rows") << QByteArray(".i 2\n.o 2\n.type fr\n00 10\n11 01\n")
                                                       << QStringList{"1XX0", "0XX1"} << QStringList{"f0", "f1"};
    // Under fd the "0- 00" cube sets nothing, and the two "1-" cubes set rows 2 and 3, one output
    // each.
    QTest::newRow("cubes of one input part add up") << QByteArray(".i 2\n.o 2\n1- 10\n0- 00\n1- 01\n")
                                                    << QStringList{"0011", "0011"} << QStringList{"f0", "f1"};
    QTest::newRow("one output named f when free") << QByteArray(".i 3\n.o 1\n111 1\n") << QStringList{"00000001"}
                                                  << QStringList{"f"};
    // With six inputs the letter f is already an input name, so the single output is called "out".
    QTest::newRow("one output of six inputs: f is an input") << QByteArray(".i 6\n.o 1\n111111 1\n")
                                                             << QStringList{QString(63, QLatin1Char('0')) + "1"}
                                                             << QStringList{"out"};
}

// Besides the values and names, checks that the first output is also the one-function result, and
// that a made-up output name never equals an input name.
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

    // The window refuses a file with two outputs, while the load for every output accepts both.
    QTest::newRow("two outputs") << "adder.pla" << QByteArray(".i 3\n.o 2\n111 11\n") << "tiene 2 salidas" << 2;
    // The window needs at least 3 inputs, but the load for every output takes this 2-input file.
    QTest::newRow("two inputs") << "small.pla" << QByteArray(".i 2\n.o 1\n11 1\n") << "tiene 2 entradas" << 1;
    // A comment line before .i does not stop the file from being taken as a PLA.
    QTest::newRow("no extension, .i first") << "xor" << QByteArray("# xor\n.i 3\n.o 1\n111 1\n100 1\n") << "" << 1;
    QTest::newRow("no extension, not a PLA") << "notes" << QByteArray("hola\n") << kInvalidFileMessage << 0;
    // The extension is matched without regard to case.
    QTest::newRow("upper-case extension") << "F.PLA" << QByteArray(".i 3\n.o 1\n111 1\n") << "" << 1;
}

// Writes the row's text to a file in a temporary folder, then loads it once with no table, as the
// window does, and once with a table, which takes every output.
void TestPla::opensForTheWindowOrForAll()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QFETCH(QString, windowSays);
    QFETCH(int, outputs);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    // The write must store every byte, or the loads would see a shorter file.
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
        // The single function loaded alongside the table is its first output.
        QCOMPARE(every.data.values, all.values[0]);
    }
}

// Random tables of every size and up to 32 outputs: written as .type fd and
// read back, every output's values and name and the inputs' names are the same.
void TestPla::writtenTableReadsBack()
{
    // Fixed seeds make every run draw the same tables.
    QRandomGenerator random(79);
    for (int round = 0; round < 40; ++round) {
        PlaTable table;
        // The input count cycles through 1 to 8 five times over the 40 rounds.
        table.inputs = 1 + round % 8;
        table.names = DefaultNomVar();
        // bounded(kMaxPlaOutputs) returns 0 to kMaxPlaOutputs - 1, so the output count runs from 1
        // to kMaxPlaOutputs.
        const int outputs = 1 + int(random.bounded(kMaxPlaOutputs));
        // The output names are made from the input names, so none of them clashes with an input.
        table.outputNames = MadeUpOutputNames(outputs, table.names, table.inputs);
        for (int k = 0; k < outputs; ++k) {
            QString values;
            for (int r = 0; r < RowCount(table.inputs); ++r)
                values += QStringLiteral("01X")[random.bounded(3)];
            table.values << values;
        }
        // The whole trip runs in memory: the written text is parsed straight back.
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
        // The variable count cycles through six sizes starting at kMinVars.
        const int n = kMinVars + round % 6;
        QString pool = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        VarNames names;
        for (QString &name : names) {
            // Each letter drawn is taken out of the pool, so no two names are the same.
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
    // Values are drawn as 0 to 2, and row 0 is forced to be a 1, so every function has at least
    // one 1.
    QRandomGenerator random(78);
    for (int round = 0; round < 30; ++round) {
        const int n = kMinVars + round % 6;
        RowValues values(RowCount(n));
        for (uint8_t &v : values)
            v = uint8_t(random.bounded(3));
        values[0] = ValueOne;
        // Seeding the solver's draws with the round number keeps each round's sum the same from
        // run to run.
        LcgRandom draws(round);
        const SolveOutcome outcome = MinimalSum(values, n, draws);
        QStringList patterns;
        for (Pattern p : outcome.terms)
            patterns << PatternText(p, n);
        // Each term of the minimal sum is written as a pattern text, one cube per term, using the
        // default names.
        const PlaRead read = ParsePla(WritePlaSum(n, DefaultNomVar(), patterns));
        QVERIFY2(read.ok, qPrintable(read.error));
        // Don't-care rows are skipped, since a minimal sum may cover them or not.
        for (int r = 0; r < RowCount(n); ++r)
            if (values[r] != ValueDontCare)
                QCOMPARE(read.file.values[r], values[r] == ValueOne ? QLatin1Char('1') : QLatin1Char('0'));
    }
}

// Builds main without creating a QApplication, since these tests open no window.
QTEST_APPLESS_MAIN(TestPla)
#include "tst_pla.moc"
