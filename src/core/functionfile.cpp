/*
 * Opens a function from a path or from bytes. Both routes go through ParseFunctions, which picks
 * the data-file or PLA parser and copies the result into the optional PlaTable. When no table is
 * asked for, it refuses PLA files the window cannot edit. LoadFunctionFile lets LoadFile do the
 * reading and passes the parse in as a callback, while ReadFunctionBytes checks the size limit
 * itself. Both then give an invalid result that has no message a fallback one.
 */
#include "functionfile.h"

#include <QFileInfo>

namespace quintora {

bool IsPlaPath(const QString &path) { return QFileInfo(path).suffix().compare(QLatin1String("pla"), Qt::CaseInsensitive) == 0; }

QString TooFewInputsForTheWindow(int inputs)
{
    return PlaRefused(
        QStringLiteral("tiene %1 entradas; la ventana admite de 3 a 8 (quintora-cli resuelve la funci\u00f3n)").arg(inputs));
}

namespace {

// The functions in a file's bytes; `pla` as the file's name says, else
// sniffed for a name without an extension.
std::optional<DataFile> ParseFunctions(const QByteArray &bytes, bool pla, bool bare, PlaTable *all, QString *why,
                                       bool *readAsPla)
{
    // Only a name without an extension is sniffed; an extension that says PLA settles it without
    // looking at the bytes. `readAsPla` reports the choice back, so the caller can word its error
    // for the right format.
    pla = pla || (bare && LooksLikePla(bytes));
    *readAsPla = pla;
    if (!pla) {
        std::optional<DataFile> data = ParseDataFile(bytes);
        if (data && all)
            *all = PlaTable{data->numVar, data->names, MadeUpOutputNames(1, data->names, data->numVar), {data->values}};
        return data;
    }
    PlaRead read = ParsePla(bytes);
    // The window edits one function of 3 to 8 variables.
    if (read.ok && !all && read.table.outputCount() > 1)
        read.error = PlaRefused(QStringLiteral("tiene %1 salidas; aqu\u00ed se abre una sola").arg(read.table.outputCount()));
    else if (read.ok && !all && read.table.inputs < kMinVars)
        read.error = TooFewInputsForTheWindow(read.table.inputs);
    // A parse failure and either refusal above both leave here, with their reason in `why`.
    if (!read.ok || !read.error.isEmpty()) {
        *why = read.error;
        return std::nullopt;
    }
    if (all)
        *all = read.table;
    return read.file;
}

void SayWhyInvalid(LoadResult &result, bool pla)
{
    // Fills a message only when none was set, so a parser's own reason wins; the PLA fallback says
    // the file is too big.
    if (result.status == LoadResult::Invalid && result.errorText.isEmpty())
        result.errorText = pla ? PlaRefused(QStringLiteral("demasiado grande")) : kInvalidFileMessage;
}

} // namespace

LoadResult LoadFunctionFile(const QString &path, PlaTable *all)
{
    const bool bare = QFileInfo(path).suffix().isEmpty();
    bool pla = IsPlaPath(path);
    // The callback updates `pla` through its last argument. After LoadFile returns, `pla`
    // therefore says how the bytes were actually read, which SayWhyInvalid and result.pla depend
    // on.
    LoadResult result = LoadFile(path, [&](const QByteArray &bytes, QString *why) {
        return ParseFunctions(bytes, pla, bare, all, why, &pla);
    });
    SayWhyInvalid(result, pla);
    result.pla = pla;
    return result;
}

LoadResult ReadFunctionBytes(const QByteArray &bytes, PlaTable *all)
{
    LoadResult result;
    bool pla = false;
    const std::optional<DataFile> data =
        qint64(bytes.size()) <= kMaxDataFileSize ? ParseFunctions(bytes, false, true, all, &result.errorText, &pla)
                                                 : std::nullopt;
    result.status = data ? LoadResult::Ok : LoadResult::Invalid;
    if (data) {
        result.data = *data;
        result.errorText.clear();
    }
    // Bytes too big to parse that still look like PLA are reported as PLA, so the message names
    // that format.
    result.pla = pla || LooksLikePla(bytes);
    SayWhyInvalid(result, result.pla);
    return result;
}

} // namespace quintora
