// Reading PLA files: the directives, the cubes, and each output's rows as the
// file's type gives them.
#include "pla.h"

#include <QRegularExpression>

namespace quintora {

QString PlaRefused(const QString &why) { return QStringLiteral("Fichero PLA no v\u00e1lido: ") + why; }

namespace {

bool IsAsciiLetter(const QString &s)
{
    return s.size() == 1 && ((s[0] >= QLatin1Char('a') && s[0] <= QLatin1Char('z'))
                             || (s[0] >= QLatin1Char('A') && s[0] <= QLatin1Char('Z')));
}

// The .ilb names for the first `n` variables, and the rest of the eight
// from a to h, skipping letters already taken, so all eight stay different.
VarNames NamesOf(const QStringList &labels, int n)
{
    VarNames names = DefaultNomVar();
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
    for (int i = n; i < 8; ++i) {
        names[i] = spare.left(1);
        spare.remove(0, 1);
    }
    return names;
}

// What each output's character of a cube says of its rows.
enum Part : uint8_t { kOn = 1, kOff = 2, kDontCare = 4 };

struct Cube {
    uint16_t ones = 0, dashes = 0; // the input part
    QString outputs;
    int line = 0;
};

struct Directives {
    int inputs = -1;
    int outputs = -1; // -1: not given, one output
    QString type = QStringLiteral("fd"); // the usual default of PLA readers
    QStringList labels, outputLabels;
};

QString Where(int line) { return QStringLiteral(" (l\u00ednea %1)").arg(line); }

// One directive into `d`; why the file is refused, or nothing.
QString ReadDirective(const QStringList &words, Directives &d, int line)
{
    const QString &key = words[0];
    if (key == QLatin1String(".i")) {
        bool ok = false;
        d.inputs = words.value(1).toInt(&ok);
        if (!ok || words.size() != 2)
            return QStringLiteral(".i sin un n\u00famero de entradas") + Where(line);
        if (d.inputs < 1 || d.inputs > kMaxVars)
            return QStringLiteral("tiene %1 entradas; se admiten de 1 a 8").arg(d.inputs);
    } else if (key == QLatin1String(".o")) {
        bool ok = false;
        d.outputs = words.value(1).toInt(&ok);
        if (!ok || words.size() != 2)
            return QStringLiteral(".o sin un n\u00famero de salidas") + Where(line);
        if (d.outputs < 1 || d.outputs > kMaxPlaOutputs)
            return QStringLiteral("tiene %1 salidas; se admiten de 1 a %2").arg(d.outputs).arg(kMaxPlaOutputs);
    } else if (key == QLatin1String(".ilb")) {
        d.labels = words.mid(1);
    } else if (key == QLatin1String(".ob")) {
        d.outputLabels = words.mid(1);
    } else if (key == QLatin1String(".type")) {
        d.type = words.value(1);
        if (!QStringList{"f", "fd", "fr", "fdr", "r", "dr"}.contains(d.type))
            return QStringLiteral("tipo \u00ab%1\u00bb no admitido; se admiten f, fd, fr, fdr, r y dr").arg(d.type);
    } else if (key == QLatin1String(".p")) {
        // The cube count tells nothing the cubes do not.
    } else {
        return QStringLiteral("directiva \u00ab%1\u00bb no admitida").arg(key) + Where(line);
    }
    return {};
}

// One cube line into `cubes`; why the file is refused, or nothing.
QString ReadCube(const QStringList &words, const Directives &d, int line, QList<Cube> &cubes)
{
    if (d.inputs < 0)
        return QStringLiteral("un cubo antes de .i") + Where(line);
    const int outputs = std::max(d.outputs, 1);
    const QString text = words.join(QString());
    const QString shown = words.join(QLatin1Char(' '));
    if (text.size() != d.inputs + outputs)
        return (outputs == 1 ? QStringLiteral("el cubo \u00ab%1\u00bb no tiene %2 entradas y una salida")
                             : QStringLiteral("el cubo \u00ab%1\u00bb no tiene %2 entradas y %3 salidas"))
                   .arg(shown)
                   .arg(d.inputs)
                   .arg(outputs)
               + Where(line);
    Cube cube;
    cube.line = line;
    for (int i = 0; i < d.inputs; ++i) {
        const uint16_t bit = uint16_t(1u << (d.inputs - 1 - i));
        const QChar c = text[i];
        if (c == QLatin1Char('1'))
            cube.ones |= bit;
        else if (c == QLatin1Char('-'))
            cube.dashes |= bit;
        else if (c != QLatin1Char('0'))
            return QStringLiteral("el cubo \u00ab%1\u00bb tiene un car\u00e1cter no v\u00e1lido").arg(shown) + Where(line);
    }
    cube.outputs = text.mid(d.inputs);
    for (QChar c : cube.outputs)
        if (QStringLiteral("01-~234").indexOf(c) < 0)
            return QStringLiteral("la salida \u00ab%1\u00bb no es v\u00e1lida").arg(c) + Where(line);
    cubes.append(cube);
    return {};
}

// What an output's character means in a file of this type: the on-set with
// f, the off-set with r, the don't cares with d; 4, 2 and 3 stand for 1, -
// and ~, which means nothing in any type.
uint8_t PartOf(QChar c, const QString &type)
{
    if ((c == QLatin1Char('1') || c == QLatin1Char('4')) && type.contains(QLatin1Char('f')))
        return kOn;
    if (c == QLatin1Char('0') && type.contains(QLatin1Char('r')))
        return kOff;
    if ((c == QLatin1Char('-') || c == QLatin1Char('2')) && type.contains(QLatin1Char('d')))
        return kDontCare;
    return 0;
}

// Each output's rows from the cubes; why the file is refused when a row is
// both 1 and 0.
QString ValuesOfCubes(const QList<Cube> &cubes, const Directives &d, const QStringList &names, QStringList *values)
{
    const int outputs = std::max(d.outputs, 1);
    const int rows = RowCount(d.inputs);
    std::vector<uint8_t> parts(size_t(outputs) * rows, 0);
    for (const Cube &cube : cubes) {
        for (int k = 0; k < outputs; ++k) {
            const uint8_t part = PartOf(cube.outputs[k], d.type);
            if (!part)
                continue;
            // Every subset of the dashes added to the fixed bits is one row.
            unsigned sub = 0;
            do {
                const int r = int(cube.ones | sub);
                uint8_t &p = parts[size_t(k) * rows + r];
                p |= part;
                if ((p & kOn) && (p & kOff))
                    return (outputs == 1 ? QStringLiteral("cubos contradictorios: la fila %1 es 1 y 0 (l\u00ednea %2)")
                                         : QStringLiteral("cubos contradictorios: la fila %1 de la salida \u00ab%3\u00bb "
                                                          "es 1 y 0 (l\u00ednea %2)"))
                        .arg(r)
                        .arg(cube.line)
                        .arg(names.value(k));
                sub = (sub - cube.dashes) & cube.dashes;
            } while (sub != 0);
        }
    }
    // Rows no cube gives belong to the set the type leaves out: the off-set
    // (f, fd), the don't cares (fr, fdr), or the on-set (r, dr).
    const bool on = d.type.contains(QLatin1Char('f')), off = d.type.contains(QLatin1Char('r'));
    const QChar unset = on && off ? QLatin1Char('X') : on ? QLatin1Char('0') : QLatin1Char('1');
    values->clear();
    for (int k = 0; k < outputs; ++k) {
        QString v(rows, unset);
        for (int r = 0; r < rows; ++r) {
            const uint8_t p = parts[size_t(k) * rows + r];
            if (p & kDontCare)
                v[r] = QLatin1Char('X');
            else if (p & kOn)
                v[r] = QLatin1Char('1');
            else if (p & kOff)
                v[r] = QLatin1Char('0');
        }
        values->append(v);
    }
    return {};
}

// A line's words, without its comment.
QStringList Words(const QByteArray &bytes)
{
    QString line = QString::fromLatin1(bytes);
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        line.truncate(hash);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return line.split(blanks, Qt::SkipEmptyParts);
}

} // namespace

QStringList MadeUpOutputNames(int count, const VarNames &names, int inputs)
{
    QStringList taken;
    for (int i = 0; i < inputs && i < kMaxVars; ++i)
        taken << names[i];
    if (count == 1)
        return {taken.contains(QStringLiteral("f")) ? QStringLiteral("out") : QStringLiteral("f")};
    // Two characters or more: never a program's one-letter input name.
    QStringList made;
    for (int k = 0; k < count; ++k)
        made << QStringLiteral("f%1").arg(k);
    return made;
}

bool LooksLikePla(const QByteArray &bytes)
{
    for (const QByteArray &line : bytes.left(64 * 1024).split('\n')) {
        const QStringList words = Words(line);
        if (!words.isEmpty())
            return words[0] == QLatin1String(".i");
    }
    return false;
}

PlaRead ParsePla(const QByteArray &bytes)
{
    PlaRead read;
    Directives d;
    QList<Cube> cubes;
    const QList<QByteArray> lines = bytes.split('\n');
    QString why;
    for (int l = 0; l < lines.size() && why.isEmpty(); ++l) {
        const QStringList words = Words(lines[l]);
        if (words.isEmpty())
            continue;
        if (words[0] == QLatin1String(".e") || words[0] == QLatin1String(".end"))
            break;
        why = words[0].startsWith(QLatin1Char('.')) ? ReadDirective(words, d, l + 1) : ReadCube(words, d, l + 1, cubes);
    }
    if (why.isEmpty() && d.inputs < 0)
        why = QStringLiteral("falta .i");
    PlaTable &t = read.table;
    if (why.isEmpty()) {
        t.inputs = d.inputs;
        t.names = NamesOf(d.labels, d.inputs);
        const int outputs = std::max(d.outputs, 1);
        t.outputNames = d.outputLabels.size() == outputs ? d.outputLabels : MadeUpOutputNames(outputs, t.names, d.inputs);
        why = ValuesOfCubes(cubes, d, t.outputNames, &t.values);
    }
    if (!why.isEmpty()) {
        read.error = PlaRefused(why);
        read.table = {};
        return read;
    }
    read.file = PlaOutput(t, 0);
    read.ok = true;
    return read;
}

DataFile PlaOutput(const PlaTable &table, int output)
{
    DataFile file;
    file.numVar = table.inputs;
    file.names = table.names;
    file.values = table.values.value(output);
    return file;
}

} // namespace quintora
