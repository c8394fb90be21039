// Abrir and Guardar: the function to and from a QMT or PLA file, and the
// question before unsaved work would be lost.
#include "main.h"

#include "excerpt.h"
#include "fileio.h"
#include "functionfile.h"
#include "pla.h"
#include "prompts.h"
#include "storage.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

namespace quintora {

namespace {

// Both file dialogs offer the two formats; the extension of the name chosen decides.
const QString kFileFilters = QStringLiteral("Datos QMT (*.qmt);;PLA (*.pla)");

} // namespace

bool TForm1::Save()
{
    const int n = Doc->NumVar();
    QStringList cells;
    for (int m = 0; m < RowCount(n); ++m)
        cells << ValueText(m);
    const QString date = SaveDateText(QLocale::system(), QDateTime::currentDateTime());
    const QByteArray bytes = EncodeDataFile(ComposeDataFile(n, Doc->Names(), cells, date));
    const QString path = prompts::SaveFileName(this, QStringLiteral("Salvar como..."), kFileFilters, QStringLiteral("qmt"));
    if (path.isEmpty())
        return false;
    // The format the user chose, told by the name's extension; a PLA file
    // holds no empty rows, which it writes as 0.
    QString error;
    if (!WriteWholeFile(path, IsPlaPath(path) ? WritePla(n, Doc->Names(), Doc->State().values) : bytes, &error)) {
        prompts::Message(this, SaveFailedMessage(path, error));
        return false;
    }
    Doc->SetClean();
    return true;
}

void TForm1::OpenFile()
{
    if (!ConfirmDiscard())
        return;
    const QString path = prompts::OpenFileName(this, QStringLiteral("Abrir datos..."), kFileFilters, QStringLiteral("qmt"));
    if (!path.isEmpty())
        OpenPath(path);
}

// The file named on the command line (a path, or a file: URL as some file
// managers give it), opened as Abrir opens it.
void TForm1::OpenArguments(const QStringList &arguments)
{
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return;
    const QString &argument = arguments.first();
    const QUrl url(argument);
    const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
    if (ConfirmDiscard())
        OpenPath(path);
}

void TForm1::OpenPath(const QString &path)
{
    // Every output of a PLA file is read; the window edits the one chosen.
    PlaTable all;
    const LoadResult loaded = LoadFunctionFile(path, &all);
    if (loaded.status != LoadResult::Ok) {
        prompts::Message(this, loaded.errorText);
        return;
    }
    if (all.inputs < kMinVars) {
        prompts::Message(this, TooFewInputsForTheWindow(all.inputs));
        return;
    }
    int output = 0;
    if (all.outputCount() > 1) {
        QStringList items;
        for (int i = 0; i < all.outputCount(); ++i)
            items << QStringLiteral("%1 (salida %2 de %3)")
                         .arg(Excerpt(all.outputNames.value(i)), QString::number(i + 1),
                              QString::number(all.outputCount()));
        output = prompts::ChooseItem(this, QStringLiteral("Abrir datos..."),
                                     QStringLiteral("El fichero tiene %1 salidas; elija la que se abre:")
                                         .arg(all.outputCount()),
                                     items);
        if (output < 0 || output >= all.outputCount())
            return;
    }
    const DataFile data = all.outputCount() > 1 ? PlaOutput(all, output) : loaded.data;
    if (!loaded.pla) // a PLA file carries no date of saving
        prompts::Message(this, SavedDateMessage(data.dateText));
    // Undone, what was there before comes back; as opened, nothing is
    // unsaved, the old solutions go and Imprimir waits for a new Resolver.
    Doc->Load(data.numVar, data.names, data.values);
    // Names from the file are quoted short; one argument list, so that a
    // name holding "%2" stays as it is.
    ShowSource(all.outputCount() > 1 ? QStringLiteral("Salida %1 (%2 de %3) de %4")
                                           .arg(Excerpt(all.outputNames.value(output)), QString::number(output + 1),
                                                QString::number(all.outputCount()), QFileInfo(path).fileName())
                                     : QString());
}

bool TForm1::ConfirmDiscard()
{
    if (Doc->IsClean())
        return true;
    switch (prompts::AskSaveChanges(this)) {
    case prompts::SaveChanges::Save:
        return Save();
    case prompts::SaveChanges::Discard:
        return true;
    case prompts::SaveChanges::Cancel:
        return false;
    }
    return false;
}

} // namespace quintora
