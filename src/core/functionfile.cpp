#include "functionfile.h"

#include <QFileInfo>

namespace quintora {

bool IsPlaPath(const QString &path) { return QFileInfo(path).suffix().compare(QLatin1String("pla"), Qt::CaseInsensitive) == 0; }

LoadResult LoadFunctionFile(const QString &path, PlaTable *all)
{
    const bool bare = QFileInfo(path).suffix().isEmpty();
    bool pla = IsPlaPath(path);
    LoadResult result = LoadFile(path, [&](const QByteArray &bytes, QString *why) -> std::optional<DataFile> {
        pla = pla || (bare && LooksLikePla(bytes));
        if (!pla) {
            std::optional<DataFile> data = ParseDataFile(bytes);
            if (data && all)
                *all = PlaTable{data->numVar, data->names, MadeUpOutputNames(1, data->names, data->numVar),
                                {data->values}};
            return data;
        }
        PlaRead read = ParsePla(bytes);
        // The window edits one function of 3 to 8 variables.
        if (read.ok && !all && read.table.outputCount() > 1)
            read.error = PlaRefused(QStringLiteral("tiene %1 salidas; aqu\u00ed se abre una sola").arg(read.table.outputCount()));
        else if (read.ok && !all && read.table.inputs < kMinVars)
            read.error = PlaRefused(QStringLiteral("tiene %1 entradas; la ventana admite de 3 a 8 (quintora-cli "
                                                   "resuelve la funci\u00f3n)")
                                        .arg(read.table.inputs));
        read.ok = read.ok && read.error.isEmpty();
        if (!read.ok) {
            *why = read.error;
            return std::nullopt;
        }
        if (all)
            *all = read.table;
        return read.file;
    });
    if (result.status == LoadResult::Invalid && result.errorText.isEmpty())
        result.errorText = pla ? PlaRefused(QStringLiteral("demasiado grande")) : kInvalidFileMessage;
    return result;
}

} // namespace quintora
