// Berkeley PLA files, as other logic tools read and write them: functions of
// up to 8 inputs and up to 32 outputs as cubes over "0", "1" and "-".
#pragma once

#include "storage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace quintora {

constexpr int kMaxPlaOutputs = 32;

// The functions a PLA file holds, all over the same inputs.
struct PlaTable {
    int inputs = 0;
    VarNames names;          // from .ilb when they are different one-letter ASCII names, else a to h
    QStringList outputNames; // from .ob, or made up so that none is an input's name
    QStringList values;      // per output: one character per row, "0", "1" or "X"
    int outputCount() const { return int(values.size()); }
};

struct PlaRead {
    bool ok = false;
    QString error;  // why it was refused, in Spanish
    PlaTable table; // every output
    DataFile file;  // the first output as one function; no date
};
// Reads .i, .o, .ilb, .ob, .p, .type (f, fd, fr, fdr, r, dr), .e and the
// cubes, as the format's documentation gives them: in fd and fdr a row that
// is both 1 and a don't care is a don't care; in fr and fdr rows no cube
// gives are don't cares; in r and dr they are 1s; a row both 1 and 0 is
// refused.
PlaRead ParsePla(const QByteArray &bytes);
// The message of a refused PLA file, saying why.
QString PlaRefused(const QString &why);
// True when the first directive of the text is .i, as in PLA files without
// an extension.
bool LooksLikePla(const QByteArray &bytes);
// One output of the table as a function of its own.
DataFile PlaOutput(const PlaTable &table, int output);
// Names for `count` outputs that no input of `names` (the first `inputs`) has.
QStringList MadeUpOutputNames(int count, const VarNames &names, int inputs);

// The function as .type fd: each 1 and each don't care as a cube of its own.
// `values` holds one character per row: "1", "X", and anything else as 0.
QByteArray WritePla(int numVar, const VarNames &names, const QString &values);
// Every output of a table the same way, one line a row holding a 1 or an X somewhere.
QByteArray WritePlaTable(const PlaTable &table);
// A sum of products as .type f, one cube per pattern ("01-").
QByteArray WritePlaSum(int numVar, const VarNames &names, const QStringList &patterns);
// A shared cover as .type f: each cube with the outputs it feeds ("01-1" and "110").
struct PlaCubeOut {
    QString pattern;
    QString outputs;
};
QByteArray WritePlaCover(int numVar, const VarNames &names, const QStringList &outputNames,
                         const QList<PlaCubeOut> &cubes);

} // namespace quintora
