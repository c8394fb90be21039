#include "functionfile.h"

#include "pla.h"

#include <QFileInfo>

namespace quintora {

bool IsPlaPath(const QString &path) { return QFileInfo(path).suffix().compare(QLatin1String("pla"), Qt::CaseInsensitive) == 0; }

LoadResult LoadFunctionFile(const QString &path)
{
    const bool pla = IsPlaPath(path);
    LoadResult result = LoadFile(path, [pla](const QByteArray &bytes, QString *why) -> std::optional<DataFile> {
        if (!pla)
            return ParseDataFile(bytes);
        PlaRead read = ParsePla(bytes);
        if (!read.ok) {
            *why = read.error;
            return std::nullopt;
        }
        return read.file;
    });
    if (result.status == LoadResult::Invalid && result.errorText.isEmpty())
        result.errorText = pla ? PlaRefused(QStringLiteral("demasiado grande")) : kInvalidFileMessage;
    return result;
}

} // namespace quintora
