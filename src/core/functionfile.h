// Opening a function from a file of either format the program reads: its own
// checksummed data file, or a PLA file, told apart by the extension.
#pragma once

#include "storage.h"

#include <QString>

namespace quintora {

// True for a path that names a PLA file (by its extension).
bool IsPlaPath(const QString &path);
// Reads a data file or a PLA file, by its extension; an invalid file's
// message (the data file's usual one, or what is wrong with the PLA) is in
// errorText.
LoadResult LoadFunctionFile(const QString &path);

} // namespace quintora
