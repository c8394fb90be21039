/*
 * Reads and writes single-output PLA text. ParsePla strips comments line by line, checks
 * directives and cubes as they come, and stops at .e or .end. After the scan, ValuesOfCubes turns
 * the cubes into one value character per row and NamesOf picks the variable names. WritePla writes
 * each row holding 1 or X as its own cube of type fd, and WritePlaSum writes the given patterns as
 * the on-set cubes of a type f file.
 */
#include "pla.h"

#include "pattern.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace quintora {

QString PlaRefused(const QString &why) { return QStringLiteral("Fichero PLA no v\u00e1lido: ") + why; }

namespace {

bool IsAsciiLetter(const QString &s)
{
    // Only a single ASCII letter passes, so a label such as "x1" or an accented letter sends
    // NamesOf back to the defaults.
    return s.size() == 1 && ((s[0] >= QLatin1Char('a') && s[0] <= QLatin1Char('z'))
                             || (s[0] >= QLatin1Char('A') && s[0] <= QLatin1Char('Z')));
}

// The .ilb names for the first `n` variables, and the rest of the eight
// from a to h, skipping letters already taken, so all eight stay different.
VarNames NamesOf(const QStringList &labels, int n)
{
    VarNames names = DefaultNomVar();
    // One flaw (a wrong count, a non-letter or a duplicate) drops every label, not only the bad
    // one. indexOf finds the first match, so a repeated label fails at its second place.
    bool usable = labels.size() == n;
    for (int i = 0; usable && i < n; ++i)
        usable = IsAsciiLetter(labels[i]) && labels.indexOf(labels[i]) == i;
    if (!usable)
        return names;
    QString spare = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    for (int i = 0; i < n; ++i) {
        names[i] = labels[i];
        spare.remove(labels[i]);
    }
    // For example, labels x, a, y for 3 inputs leave b, c, d, e, f at the front of the spare list,
    // so variables 3 to 7 are named b to f.
    for (int i = n; i < 8; ++i) {
        names[i] = spare.left(1);
        spare.remove(0, 1);
    }
    return names;
}

QByteArray Header(int numVar, const VarNames &names, const char *type, int cubes)
{
    QByteArray text = "# Quintora\n.i " + QByteArray::number(numVar) + "\n.o 1\n.ilb";
    for (int i = 0; i < numVar; ++i)
        text += ' ' + names[i].toLatin1();
    // The header declares one output named f, and .ilb lists only the first numVar names.
    text += "\n.ob f\n.type " + QByteArray(type) + "\n.p " + QByteArray::number(cubes) + '\n';
    return text;
}

QByteArray RowCube(int r, int numVar)
{
    // Uses the same bit order as the pattern text: for numVar 3, row 6 is "110".
    QByteArray bits(numVar, '0');
    for (int i = 0; i < numVar; ++i)
        if ((r >> (numVar - 1 - i)) & 1)
            bits[i] = '1';
    return bits;
}

struct PlaCube {
    QString bits;
    QChar output;
    int line;
};

// The rows' values as the cubes of a file of this type give them, one
// character a row; why the file is refused when two cubes contradict.
QString ValuesOfCubes(const QList<PlaCube> &cubes, int inputs, const QString &type, QString *values)
{
    const int rows = RowCount(inputs);
    // 1 for the on-set, 0 the off-set, 2 don't care, -1 not given.
    QList<int> given(rows, -1);
    for (const PlaCube &cube : cubes) {
        int value = -1;
        if (cube.output == QLatin1Char('1'))
            value = 1;
        else if (type == QLatin1String("fr") && cube.output == QLatin1Char('0'))
            value = 0;
        else if (type == QLatin1String("fd") && (cube.output == QLatin1Char('-') || cube.output == QLatin1Char('2')))
            value = 2;
        // Outputs that mean nothing for this type are skipped, such as a 0 in fd or anything but 1
        // in f.
        if (value < 0)
            continue;
        // Each cube is tested against each row, so the work is rows times cubes.
        for (int r = 0; r < rows; ++r) {
            if (!TermCovers(r, cube.bits, inputs))
                continue;
            // Giving a row the same value twice is allowed; only a different value is refused. In
            // fd, "1-- 1" then "111 -" gives row 7 as 1 and then X.
            if (given[r] >= 0 && given[r] != value)
                return QStringLiteral("cubos contradictorios: la fila %1 es %2 y %3 (l\u00ednea %4)")
                    .arg(r)
                    .arg(given[r] == 2 ? QStringLiteral("X") : QString::number(given[r]))
                    .arg(value == 2 ? QStringLiteral("X") : QString::number(value))
                    .arg(cube.line);
            given[r] = value;
        }
    }
    // Rows no cube gives are 0, except in fr, where they are free.
    const QChar unset = type == QLatin1String("fr") ? QLatin1Char('X') : QLatin1Char('0');
    values->clear();
    for (int r = 0; r < rows; ++r)
        *values += given[r] == 1   ? QLatin1Char('1')
                   : given[r] == 2 ? QLatin1Char('X')
                   : given[r] == 0 ? QLatin1Char('0')
                                   : unset;
    return {};
}

} // namespace

PlaRead ParsePla(const QByteArray &bytes)
{
    PlaRead read;
    // Stores the reason and returns the half-built read, whose ok stays false, so each early
    // return reports a refusal.
    auto fail = [&read](const QString &why) {
        read.error = PlaRefused(why);
        return read;
    };
    int inputs = -1;
    QString type = QStringLiteral("fd"); // the usual default of PLA readers
    QStringList labels;
    QList<PlaCube> cubes;
    // Split at '\n' only; a '\r' left at the end is whitespace to the split below.
    const QList<QByteArray> lines = bytes.split('\n');
    for (int l = 0; l < lines.size(); ++l) {
        QString line = QString::fromLatin1(lines[l]);
        // Everything from a '#' on is dropped, so the "# Quintora" line the writer puts first
        // reads as an empty line.
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString key = words[0];
        const QString where = QStringLiteral(" (l\u00ednea %1)").arg(l + 1);
        // Lines after .e or .end are never looked at, even invalid ones.
        if (key == QLatin1String(".e") || key == QLatin1String(".end"))
            break;
        if (key == QLatin1String(".i")) {
            bool ok = false;
            // words.value(1) is empty when .i has no argument, and toInt then fails.
            inputs = words.value(1).toInt(&ok);
            if (!ok || words.size() != 2)
                return fail(QStringLiteral(".i sin un n\u00famero de entradas") + where);
            if (inputs < kMinVars || inputs > kMaxVars)
                return fail(QStringLiteral("tiene %1 entradas; se admiten de 3 a 8").arg(inputs));
        } else if (key == QLatin1String(".o")) {
            // Only ".o 1" is accepted; when the count is missing, the message shows it empty.
            if (words.value(1) != QLatin1String("1"))
                return fail(QStringLiteral("tiene %1 salidas; se admite una sola").arg(words.value(1)));
        } else if (key == QLatin1String(".ilb")) {
            // The labels are kept as given; NamesOf later decides whether they can be used.
            labels = words.mid(1);
        } else if (key == QLatin1String(".type")) {
            type = words.value(1);
            if (type != QLatin1String("f") && type != QLatin1String("fd") && type != QLatin1String("fr"))
                return fail(QStringLiteral("tipo \u00ab%1\u00bb no admitido; se admiten f, fd y fr").arg(type));
        } else if (key == QLatin1String(".ob") || key == QLatin1String(".p")) {
            // The output's name and the cube count tell nothing the cubes do not.
        } else if (key.startsWith(QLatin1Char('.'))) {
            return fail(QStringLiteral("directiva \u00ab%1\u00bb no admitida").arg(key) + where);
        } else {
            if (inputs < 0)
                return fail(QStringLiteral("un cubo antes de .i") + where);
            // The input and output parts may be written with or without spaces: "101 1" and "1011"
            // both become "1011".
            const QString cube = words.join(QString());
            if (cube.size() != inputs + 1)
                return fail(QStringLiteral("el cubo \u00ab%1\u00bb no tiene %2 entradas y una salida")
                                                .arg(words.join(QLatin1Char(' ')))
                                                .arg(inputs)
                                            + where);
            const QString bits = cube.left(inputs);
            for (QChar c : bits)
                if (c != QLatin1Char('0') && c != QLatin1Char('1') && c != QLatin1Char('-'))
                    return fail(QStringLiteral("el cubo \u00ab%1\u00bb tiene un car\u00e1cter no v\u00e1lido")
                                                    .arg(words.join(QLatin1Char(' ')))
                                                + where);
            const QChar out = cube.back();
            // Which of these characters gives a value depends on the type and is decided in
            // ValuesOfCubes.
            if (QStringLiteral("01-~2").indexOf(out) < 0)
                return fail(QStringLiteral("la salida \u00ab%1\u00bb no es v\u00e1lida").arg(out) + where);
            cubes.append({bits, out, l + 1});
        }
    }
    // A file without .i is refused, even one holding only comments.
    if (inputs < 0)
        return fail(QStringLiteral("falta .i"));

    const QString why = ValuesOfCubes(cubes, inputs, type, &read.file.values);
    if (!why.isEmpty())
        return fail(why);
    read.file.numVar = inputs;
    read.file.names = NamesOf(labels, inputs);
    read.ok = true;
    return read;
}

QByteArray WritePla(int numVar, const VarNames &names, const QString &values)
{
    QByteArray cubes;
    int count = 0;
    // Rows past the end of `values` are not written, and .p counts only the cubes that are.
    for (int r = 0; r < RowCount(numVar) && r < values.size(); ++r) {
        if (values[r] == QLatin1Char('1') || values[r] == QLatin1Char('X')) {
            // A 1 row becomes an on-set cube and an X row a "-" cube, which fd reads back as don't
            // care. 0 rows are left out, which fd also reads as 0.
            cubes += RowCube(r, numVar) + (values[r] == QLatin1Char('1') ? " 1\n" : " -\n");
            ++count;
        }
    }
    return Header(numVar, names, "fd", count) + cubes + ".e\n";
}

QByteArray WritePlaSum(int numVar, const VarNames &names, const QStringList &patterns)
{
    QByteArray cubes;
    for (const QString &p : patterns)
        cubes += p.toLatin1() + " 1\n";
    return Header(numVar, names, "f", int(patterns.size())) + cubes + ".e\n";
}

} // namespace quintora
