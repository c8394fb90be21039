// Reading PLA files: the directives, the cubes, and each output's rows as the
// file's type gives them.
#include "excerpt.h"
#include "pla.h"

#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <vector>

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

// A line's words without its comment. Only ASCII blanks part them, as in the
// format's other readers; every other byte is a Latin-1 character.
using Words = QList<QByteArrayView>;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

void SplitWords(QByteArrayView line, Words &words)
{
    words.clear();
    const qsizetype hash = line.indexOf('#');
    if (hash >= 0)
        line = line.first(hash);
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > start)
            words.append(line.sliced(start, i - start));
    }
}

// The words as a message quotes them: one blank between, a short excerpt.
// Only the beginning is joined, however long the line.
QString Shown(const Words &words)
{
    QByteArray joined;
    for (QByteArrayView w : words) {
        if (joined.size() > kExcerptLength)
            break;
        if (!joined.isEmpty())
            joined += ' ';
        joined += w.first(std::min(w.size(), qsizetype(kExcerptLength) + 1));
    }
    return Excerpt(QByteArrayView(joined));
}

QString Where(int line) { return QStringLiteral(" (l\u00ednea %1)").arg(line); }

// What a cube's output characters say: 1 (or 4) the on-set in types with f,
// 0 (or 3) the off-set in types with r, - (or 2) a don't care in types with
// d; ~ nothing in any type. One bit an output.
struct Cube {
    uint16_t ones = 0, dashes = 0; // the input part
    uint16_t part = 0;             // the input part as a number in base 3 (0, 1, -)
    uint32_t one = 0, zero = 0, dash = 0;
    int line = 0;
};

// A directive as first given: its value's words, the line.
struct Given {
    QStringList value;
    int line = 0;
};

struct Directives {
    int inputs = -1;
    int outputs = -1;  // -1: not given, one output
    int products = -1; // .p: -1 when not given
    QString type = QStringLiteral("fd"); // the usual default of PLA readers
    QStringList labels, outputLabels;
    std::map<QString, Given> given;
    qsizetype cubes = 0; // read so far
    int outputCount() const { return std::max(outputs, 1); }
};

const QStringList kTypes = {"f", "fd", "fr", "fdr", "r", "dr"};

QString ExtraWords(const Words &words, int line)
{
    return QStringLiteral("\u00ab%1\u00bb tiene palabras de m\u00e1s").arg(Shown(words)) + Where(line);
}

// A count's number, within its bounds; why not, or nothing.
QString ReadCount(const QString &key, const QStringList &args, const Words &words, int line, int *n)
{
    if (args.size() > 1)
        return ExtraWords(words, line);
    bool ok = false;
    *n = args.value(0).toInt(&ok);
    if (key == QLatin1String(".i")) {
        if (!ok)
            return QStringLiteral(".i sin un n\u00famero de entradas") + Where(line);
        if (*n < 1 || *n > kMaxVars)
            return QStringLiteral("tiene %1 entradas; se admiten de 1 a 8").arg(*n) + Where(line);
    } else if (key == QLatin1String(".o")) {
        if (!ok)
            return QStringLiteral(".o sin un n\u00famero de salidas") + Where(line);
        if (*n < 1 || *n > kMaxPlaOutputs)
            return QStringLiteral("tiene %1 salidas; se admiten de 1 a %2").arg(*n).arg(kMaxPlaOutputs) + Where(line);
    } else if (!ok || *n < 0) {
        return QStringLiteral(".p sin un n\u00famero de cubos") + Where(line);
    }
    return {};
}

// A directive's value as its words, a count's written plainly ("03" is "3");
// why it is refused, or nothing.
QString ReadValue(const QString &key, const QStringList &args, const Words &words, int line, QStringList *value)
{
    if (key == QLatin1String(".i") || key == QLatin1String(".o") || key == QLatin1String(".p")) {
        int n = 0;
        const QString why = ReadCount(key, args, words, line, &n);
        *value = {QString::number(n)};
        return why;
    }
    *value = args;
    if (key == QLatin1String(".type")) {
        if (args.size() > 1)
            return ExtraWords(words, line);
        if (!kTypes.contains(args.value(0)))
            return QStringLiteral("tipo \u00ab%1\u00bb no admitido; se admiten f, fd, fr, fdr, r y dr")
                       .arg(Excerpt(args.value(0)))
                   + Where(line);
    } else if (key == QLatin1String(".ob")) {
        // Output names reach the terminal and the window as they are.
        for (const QString &name : args)
            if (!IsPrintable(name))
                return QStringLiteral("el nombre de salida \u00ab%1\u00bb tiene caracteres no imprimibles")
                           .arg(Excerpt(name))
                       + Where(line);
    }
    return {};
}

void Apply(const QString &key, const QStringList &value, int line, Directives &d)
{
    if (key == QLatin1String(".i"))
        d.inputs = value[0].toInt();
    else if (key == QLatin1String(".o"))
        d.outputs = value[0].toInt();
    else if (key == QLatin1String(".p"))
        d.products = value[0].toInt();
    else if (key == QLatin1String(".type"))
        d.type = value[0];
    else if (key == QLatin1String(".ilb"))
        d.labels = value;
    else
        d.outputLabels = value;
    d.given[key] = {value, line};
}

// One directive into `d`; why the file is refused, or nothing. Each is
// given once: again with the same value it changes nothing, with another it
// is refused, as a reader would have to drop or reread what came before.
QString ReadDirective(const Words &words, Directives &d, int line)
{
    static const QStringList keys = {".i", ".o", ".p", ".type", ".ilb", ".ob"};
    const QString key = QString::fromLatin1(words[0].first(std::min(words[0].size(), qsizetype(8))));
    if (words[0].size() > 8 || !keys.contains(key))
        return QStringLiteral("directiva \u00ab%1\u00bb no admitida").arg(Excerpt(words[0])) + Where(line);
    QStringList args;
    for (qsizetype i = 1; i < words.size(); ++i)
        args << QString::fromLatin1(words[i]);
    QStringList value;
    if (const QString why = ReadValue(key, args, words, line, &value); !why.isEmpty())
        return why;
    const auto seen = d.given.find(key);
    if (seen != d.given.end()) {
        if (seen->second.value == value)
            return {};
        return QStringLiteral("\u00ab%1\u00bb contradice \u00ab%2\u00bb de la l\u00ednea %3")
                   .arg(Shown(words), Excerpt(QString(key + QLatin1Char(' ') + seen->second.value.join(QLatin1Char(' ')))),
                        QString::number(seen->second.line))
               + Where(line);
    }
    // The cubes before it were read with one output.
    if (key == QLatin1String(".o") && d.cubes > 0 && value[0] != QLatin1String("1"))
        return QStringLiteral("\u00ab%1\u00bb llega tras cubos le\u00eddos con una salida").arg(Shown(words)) + Where(line);
    Apply(key, value, line, d);
    return {};
}

QString CubeWidthRefused(const Words &words, const Directives &d, int line)
{
    const int outputs = d.outputCount();
    const QString what = outputs == 1 ? QStringLiteral("una salida") : QStringLiteral("%1 salidas").arg(outputs);
    return QStringLiteral("el cubo \u00ab%1\u00bb no tiene %2 entradas y %3").arg(Shown(words), QString::number(d.inputs), what)
           + Where(line);
}

// One cube line into `cube`; why the file is refused, or nothing.
QString ReadCube(const Words &words, const Directives &d, int line, Cube &cube)
{
    if (d.inputs < 0)
        return QStringLiteral("un cubo antes de .i") + Where(line);
    qsizetype width = 0;
    for (QByteArrayView w : words)
        width += w.size();
    if (width != d.inputs + d.outputCount())
        return CubeWidthRefused(words, d, line);
    cube = Cube{};
    cube.line = line;
    int at = 0;
    for (QByteArrayView w : words) {
        for (char c : w) {
            if (at < d.inputs) {
                const uint16_t bit = uint16_t(1u << (d.inputs - 1 - at));
                if (c == '1')
                    cube.ones |= bit;
                else if (c == '-' || c == '2')
                    cube.dashes |= bit;
                else if (c != '0')
                    return QStringLiteral("el cubo \u00ab%1\u00bb tiene un car\u00e1cter no v\u00e1lido").arg(Shown(words))
                           + Where(line);
                cube.part = uint16_t(cube.part * 3 + (c == '0' ? 0 : c == '1' ? 1 : 2));
            } else {
                const uint32_t bit = 1u << (at - d.inputs);
                if (c == '1' || c == '4')
                    cube.one |= bit;
                else if (c == '0' || c == '3')
                    cube.zero |= bit;
                else if (c == '-' || c == '2')
                    cube.dash |= bit;
                else if (c != '~')
                    return QStringLiteral("la salida \u00ab%1\u00bb no es v\u00e1lida").arg(Excerpt(QByteArrayView(&c, 1)))
                           + Where(line);
            }
            ++at;
        }
    }
    return {};
}

// Calls `take` with each line of `bytes` and its number from 1, until it returns false.
template <typename Take>
void EachLine(const QByteArray &bytes, Take take)
{
    qsizetype at = 0;
    for (int line = 1; at < bytes.size(); ++line) {
        const char *start = bytes.constData() + at;
        const auto *end = static_cast<const char *>(std::memchr(start, '\n', size_t(bytes.size() - at)));
        const qsizetype length = end ? end - start : bytes.size() - at;
        if (!take(QByteArrayView(start, length), line))
            return;
        at += length + 1;
    }
}

// Every line up to .e into `d`, each cube handed to `take` as it is read,
// until `take` returns false; why the file is refused, or nothing.
template <typename Take>
QString ReadLines(const QByteArray &bytes, Directives &d, Take take)
{
    Words words;
    QString why;
    Cube cube;
    EachLine(bytes, [&](QByteArrayView line, int number) {
        SplitWords(line, words);
        if (words.isEmpty())
            return true;
        if (words[0] == QByteArrayView(".e") || words[0] == QByteArrayView(".end"))
            return false;
        if (words[0].startsWith('.')) {
            why = ReadDirective(words, d, number);
            return why.isEmpty();
        }
        why = ReadCube(words, d, number, cube);
        if (!why.isEmpty())
            return false;
        ++d.cubes;
        return take(cube);
    });
    return why;
}

// Calls `row` with each row of the cube: its fixed bits with every subset of its dashes.
template <typename Row>
void EachRow(const Cube &cube, Row row)
{
    unsigned sub = 0;
    do {
        row(int(cube.ones | sub));
        sub = (sub - cube.dashes) & cube.dashes;
    } while (sub != 0);
}

constexpr int kInputParts = 6561; // 3 to the 8th: every input part of a cube

// The cubes added up by input part, so that the rows of each part are
// walked once however many lines repeat it.
struct CubeSums {
    std::vector<uint16_t> slot = std::vector<uint16_t>(kInputParts, 0); // 0: not yet, else its place + 1
    std::vector<Cube> sums;
    void Add(const Cube &c)
    {
        uint16_t &at = slot[c.part];
        if (!at) {
            sums.push_back(c);
            at = uint16_t(sums.size());
            return;
        }
        Cube &sum = sums[at - 1];
        sum.one |= c.one;
        sum.zero |= c.zero;
        sum.dash |= c.dash;
    }
};

// The rows of each output that cubes give as 1, as 0 and as don't cares.
struct RowParts {
    std::array<uint32_t, 1 << kMaxVars> one{}, zero{}, dash{};
};

RowParts PartsOf(const CubeSums &sums)
{
    RowParts parts;
    for (const Cube &sum : sums.sums) {
        EachRow(sum, [&](int r) {
            parts.one[r] |= sum.one;
            parts.zero[r] |= sum.zero;
            parts.dash[r] |= sum.dash;
        });
    }
    return parts;
}

// Why a file whose type reads both 1s and 0s is refused, read again cube by
// cube: the first cube, in the file's order, that makes a row of an output
// both, the lowest such output and its lowest row.
QString FirstClash(const QByteArray &bytes, const QStringList &names)
{
    Directives d;
    RowParts parts;
    QString why;
    ReadLines(bytes, d, [&](const Cube &cube) {
        uint32_t clash = 0;
        EachRow(cube, [&](int r) {
            parts.one[r] |= cube.one;
            parts.zero[r] |= cube.zero;
            clash |= parts.one[r] & parts.zero[r];
        });
        if (!clash)
            return true;
        const int k = std::countr_zero(clash);
        int row = -1;
        EachRow(cube, [&](int r) {
            if (row < 0 && (parts.one[r] & parts.zero[r] & (1u << k)))
                row = r;
        });
        const QString which =
            d.outputCount() == 1 ? QString() : QStringLiteral(" de la salida \u00ab%1\u00bb").arg(Excerpt(names.value(k)));
        why = QStringLiteral("cubos contradictorios: la fila %1%2 es 1 y 0").arg(row).arg(which) + Where(cube.line);
        return false;
    });
    return why;
}

// Each output's rows from the cubes, or false when the type reads both 1s
// and 0s and a row of an output is both.
bool ValuesOfCubes(const CubeSums &sums, const Directives &d, QStringList *values)
{
    const bool on = d.type.contains(QLatin1Char('f')), off = d.type.contains(QLatin1Char('r'));
    const bool free = d.type.contains(QLatin1Char('d'));
    const RowParts parts = PartsOf(sums);
    const int rows = RowCount(d.inputs);
    if (on && off)
        for (int r = 0; r < rows; ++r)
            if (parts.one[r] & parts.zero[r])
                return false;
    // Rows no cube gives belong to the set the type leaves out: the off-set
    // (f, fd), the don't cares (fr, fdr), or the on-set (r, dr).
    const QChar unset = on && off ? QLatin1Char('X') : on ? QLatin1Char('0') : QLatin1Char('1');
    values->clear();
    for (int k = 0; k < d.outputCount(); ++k) {
        const uint32_t bit = 1u << k;
        QString v(rows, unset);
        for (int r = 0; r < rows; ++r) {
            if (free && (parts.dash[r] & bit))
                v[r] = QLatin1Char('X');
            else if (on && (parts.one[r] & bit))
                v[r] = QLatin1Char('1');
            else if (off && (parts.zero[r] & bit))
                v[r] = QLatin1Char('0');
        }
        values->append(v);
    }
    return true;
}

// The table the file gives; why it is refused, or nothing.
QString ReadTable(const QByteArray &bytes, PlaTable &t)
{
    Directives d;
    CubeSums sums;
    QString why = ReadLines(bytes, d, [&](const Cube &cube) {
        sums.Add(cube);
        return true;
    });
    if (!why.isEmpty())
        return why;
    if (d.inputs < 0)
        return QStringLiteral("falta .i");
    if (d.products >= 0 && d.products != d.cubes)
        return QStringLiteral(".p anuncia %1 cubos y el fichero tiene %2").arg(d.products).arg(d.cubes)
               + Where(d.given.at(QStringLiteral(".p")).line);
    t.inputs = d.inputs;
    t.names = NamesOf(d.labels, d.inputs);
    const int outputs = d.outputCount();
    t.outputNames = d.outputLabels.size() == outputs ? d.outputLabels : MadeUpOutputNames(outputs, t.names, d.inputs);
    if (ValuesOfCubes(sums, d, &t.values))
        return {};
    const QString clash = FirstClash(bytes, t.outputNames);
    return clash.isEmpty() ? QStringLiteral("cubos contradictorios") : clash; // the same cubes clash one by one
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
    bool pla = false;
    Words words;
    EachLine(bytes.left(64 * 1024), [&](QByteArrayView line, int) {
        SplitWords(line, words);
        pla = !words.isEmpty() && words[0] == QByteArrayView(".i");
        return words.isEmpty();
    });
    return pla;
}

PlaRead ParsePla(const QByteArray &bytes)
{
    PlaRead read;
    const QString why = ReadTable(bytes, read.table);
    if (!why.isEmpty()) {
        read.error = PlaRefused(why);
        read.table = {};
        return read;
    }
    read.file = PlaOutput(read.table, 0);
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
