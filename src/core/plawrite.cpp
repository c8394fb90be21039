// Writing PLA files: a function, every output of a table, a sum, a shared cover.
#include "pla.h"

namespace quintora {

namespace {

// Writes every directive before the cubes; `cubes` becomes .p, which ParsePla refuses when it
// differs from the number of cube lines that follow.
QByteArray Header(int numVar, const VarNames &names, const QStringList &outputNames, const char *type, int cubes)
{
    QByteArray text = "# Quintora\n.i " + QByteArray::number(numVar) + "\n.o "
                      + QByteArray::number(outputNames.size()) + "\n.ilb";
    for (int i = 0; i < numVar; ++i)
        text += ' ' + names[i].toLatin1();
    text += "\n.ob";
    for (const QString &name : outputNames)
        text += ' ' + name.toLatin1();
    text += "\n.type " + QByteArray(type) + "\n.p " + QByteArray::number(cubes) + '\n';
    return text;
}

// The row number as input bits, first input most significant, as the reader numbers rows: r = 5,
// numVar = 3 gives "101".
QByteArray RowCube(int r, int numVar)
{
    QByteArray bits(numVar, '0');
    for (int i = 0; i < numVar; ++i)
        if ((r >> (numVar - 1 - i)) & 1)
            bits[i] = '1';
    return bits;
}

} // namespace

QByteArray WritePlaTable(const PlaTable &table)
{
    QByteArray cubes;
    int count = 0;
    for (int r = 0; r < RowCount(table.inputs); ++r) {
        QByteArray outputs;
        bool any = false;
        for (const QString &values : table.values) {
            // A row past the end of an output's string is written as 0.
            const QChar v = r < values.size() ? values[r] : QLatin1Char('0');
            any = any || v == QLatin1Char('1') || v == QLatin1Char('X');
            // X becomes "-", a don't care under type fd.
            outputs += v == QLatin1Char('1') ? '1' : v == QLatin1Char('X') ? '-' : '0';
        }
        // Rows with no 1 and no X are left out, since fd reads rows no cube gives as 0; this keeps
        // the file short without changing the function.
        if (any) {
            cubes += RowCube(r, table.inputs) + ' ' + outputs + '\n';
            ++count;
        }
    }
    // `count` is the number of cube lines written, so .p agrees with them.
    return Header(table.inputs, table.names, table.outputNames, "fd", count) + cubes + ".e\n";
}

QByteArray WritePla(int numVar, const VarNames &names, const QString &values)
{
    PlaTable table;
    table.inputs = numVar;
    table.names = names;
    table.outputNames = MadeUpOutputNames(1, names, numVar);
    // Characters beyond the function's rows are dropped.
    table.values = {values.left(RowCount(numVar))};
    return WritePlaTable(table);
}

QByteArray WritePlaCover(int numVar, const VarNames &names, const QStringList &outputNames,
                         const QList<PlaCubeOut> &cubes)
{
    QByteArray text;
    for (const PlaCubeOut &c : cubes)
        text += c.pattern.toLatin1() + ' ' + c.outputs.toLatin1() + '\n';
    // Under type f, rows no cube covers read back as 0.
    return Header(numVar, names, outputNames, "f", int(cubes.size())) + text + ".e\n";
}

QByteArray WritePlaSum(int numVar, const VarNames &names, const QStringList &patterns)
{
    QList<PlaCubeOut> cubes;
    for (const QString &p : patterns)
        cubes.append({p, QStringLiteral("1")});
    return WritePlaCover(numVar, names, MadeUpOutputNames(1, names, numVar), cubes);
}

} // namespace quintora
