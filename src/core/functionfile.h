// Opening functions from a file of either format the program reads: its own
// checksummed data file, or a PLA file, told apart by the extension (a file
// without one is read as PLA when its first directive is .i).
#pragma once

#include "pla.h"
#include "storage.h"

#include <QString>

namespace quintora {

// True for a path that names a PLA file (by its extension).
bool IsPlaPath(const QString &path);

// Why the window refuses a PLA file of 1 or 2 inputs, which the command-line
// tool solves.
QString TooFewInputsForTheWindow(int inputs);

// Reads a data file or a PLA file; an invalid file's message (the data
// file's usual one, or what is wrong with the PLA) is in errorText. Without
// `all`, the file must hold one function of 3 to 8 variables, as the window
// edits; with it, a PLA file may hold several outputs of 1 to 8 inputs, all
// of them go to `all`, and `data` is the first.
LoadResult LoadFunctionFile(const QString &path, PlaTable *all = nullptr);
// The same from bytes already read (standard input), with no name to go by:
// PLA when the first directive is .i, else a data file.
LoadResult ReadFunctionBytes(const QByteArray &bytes, PlaTable *all = nullptr);

} // namespace quintora
