// libFuzzer target over the PLA reader and the writers: any bytes must be
// read without a crash, a hang or an out-of-bounds access; a refusal must be
// one short line with nothing of the file unescaped; and a file that is
// accepted must come back as the same functions when written again as
// every output (WritePlaTable), as its first output alone (WritePla) and,
// for 3 to 8 inputs, as a data file.
#include "pla.h"
#include "storage.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

using namespace quintora;

namespace {

// A failed property is a crash for libFuzzer, with the input kept as an artifact.
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The longest a refusal grows: its prefix, two quotations and the words around them.
constexpr int kLongestRefusal = 300;

void CheckRefusal(const QString &error)
{
    Check(error.startsWith(QStringLiteral("Fichero PLA no v\u00e1lido: ")));
    Check(error.size() <= kLongestRefusal);
    for (QChar c : error) {
        const char16_t u = c.unicode();
        Check(u >= 0x20 && !(u >= 0x7f && u < 0xa0) && u != 0x2028 && u != 0x2029);
    }
}

// What the reader promises of a table it accepts.
void CheckTable(const PlaRead &read)
{
    const PlaTable &t = read.table;
    Check(t.inputs >= 1 && t.inputs <= kMaxVars);
    Check(t.outputCount() >= 1 && t.outputCount() <= kMaxPlaOutputs);
    Check(t.outputNames.size() == t.outputCount());
    for (const QString &values : t.values) {
        Check(values.size() == RowCount(t.inputs));
        for (QChar v : values)
            Check(v == QLatin1Char('0') || v == QLatin1Char('1') || v == QLatin1Char('X'));
    }
    // Eight different ASCII letters, so that the function saves as a data file.
    for (int i = 0; i < kMaxVars; ++i) {
        Check(t.names[i].size() == 1 && t.names[i][0].unicode() < 0x80 && t.names[i][0].isLetter());
        for (int j = i + 1; j < kMaxVars; ++j)
            Check(t.names[i] != t.names[j]);
    }
    for (const QString &name : t.outputNames)
        Check(!name.isEmpty());
    Check(read.file.numVar == t.inputs && read.file.names == t.names && read.file.values == t.values[0]);
}

void CheckWrittenTable(const PlaTable &t)
{
    const PlaRead again = ParsePla(WritePlaTable(t));
    Check(again.ok);
    Check(again.table.inputs == t.inputs);
    Check(again.table.names == t.names);
    Check(again.table.outputNames == t.outputNames);
    Check(again.table.values == t.values);
}

void CheckWrittenFirstOutput(const PlaTable &t)
{
    const PlaRead again = ParsePla(WritePla(t.inputs, t.names, t.values[0]));
    Check(again.ok && again.table.outputCount() == 1);
    Check(again.file.numVar == t.inputs);
    Check(again.file.values == t.values[0]);
    for (int i = 0; i < t.inputs; ++i)
        Check(again.file.names[i] == t.names[i]);
}

// As quintora-cli exports one output to a .qmt file.
void CheckWrittenDataFile(const PlaTable &t)
{
    if (t.inputs < kMinVars)
        return;
    QStringList cells;
    for (QChar v : t.values[0])
        cells << TruthValueText(QString(v));
    const std::optional<DataFile> again =
        ParseDataFile(EncodeDataFile(ComposeDataFile(t.inputs, t.names, cells, QStringLiteral("01/02/2024 10:11:12"))));
    Check(again.has_value());
    Check(again->numVar == t.inputs);
    Check(again->names == t.names);
    Check(again->values == t.values[0]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)LooksLikePla(bytes);
    const PlaRead read = ParsePla(bytes);
    if (!read.ok) {
        CheckRefusal(read.error);
        return 0;
    }
    Check(read.error.isEmpty());
    CheckTable(read);
    CheckWrittenTable(read.table);
    CheckWrittenFirstOutput(read.table);
    CheckWrittenDataFile(read.table);
    return 0;
}
