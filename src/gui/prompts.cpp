/*
 * Routes each modal prompt through one global set of answers: when a test has installed Answers
 * and the matching function is set, that function answers; otherwise the real Qt dialog is shown.
 * SetAnswers takes effect for every prompt after it, until it is called again with nullptr. File
 * names pass through WithSuffix on both paths, so an answer gets the same extension rule a typed
 * name does.
 */
#include "prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace quintora::prompts {

namespace {
// Not owned: the pointer is kept as given, so the Answers must live as long as they are set.
Answers *g_answers = nullptr;
}

void SetAnswers(Answers *answers) { g_answers = answers; }

int ShowModal(QDialog *dialog)
{
    // Each hook is checked on its own: a test may answer some prompts and leave the rest to the
    // real dialogs.
    if (g_answers && g_answers->modal)
        return g_answers->modal(dialog);
    return dialog->exec();
}

void Message(QWidget *parent, const QString &text)
{
    if (g_answers && g_answers->message) {
        g_answers->message(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

SaveChanges AskSaveChanges(QWidget *parent)
{
    if (g_answers && g_answers->saveChanges)
        return g_answers->saveChanges();
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), QString::fromUtf8("¿Guardar los cambios?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    // The program's own words, whether or not Qt's translation is there.
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8("&Sí"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&No"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    // Return picks Sí; Escape or closing the box picks Cancelar, and any result other than Yes or
    // No maps to Cancel below.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return SaveChanges::Save;
    case QMessageBox::No:
        return SaveChanges::Discard;
    default:
        return SaveChanges::Cancel;
    }
}

int ChooseItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items)
{
    if (g_answers && g_answers->chooseItem)
        return g_answers->chooseItem(label, items);
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setOkButtonText(QStringLiteral("Aceptar"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    // Preselects the first item, so Aceptar without a change returns 0; with no selection
    // textValue would be empty and indexOf would give -1.
    if (!items.isEmpty())
        dialog.setTextValue(items.first());
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    // Looked up by text, so with duplicate items the first one equal to the choice is returned.
    return int(items.indexOf(dialog.textValue()));
}

bool PreviewShown(QWidget *window)
{
    if (!g_answers || !g_answers->preview)
        return false;
    g_answers->preview(window);
    return true;
}

namespace {

QString WithSuffix(const QString &name, const QString &suffix)
{
    // An empty name means cancelled and stays empty; a name with any extension keeps it, e.g.
    // "f.txt" stays as is while "f" with suffix "pdf" becomes "f.pdf".
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    return name + QLatin1Char('.') + suffix;
}

QString AskFile(QWidget *parent, const QString &title, const QString &filter, const QString &suffix, bool save)
{
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name need not exist (reading it reports the failure), and a
    // save replaces an existing file without asking.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(suffix);
    // A name typed without extension takes the one of the filter shown.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &chosen) {
        // E.g. "Documento PDF (*.pdf)": after "*." comes "pdf)", cut at ')' gives "pdf", then at '
        // ' still "pdf"; "(*.a *.b)" gives "a". A filter without "*." keeps the previous suffix.
        const qsizetype star = chosen.indexOf(QLatin1String("*."));
        if (star >= 0)
            dialog.setDefaultSuffix(chosen.mid(star + 2).section(QLatin1Char(')'), 0, 0).section(QLatin1Char(' '), 0, 0));
    });
    // Cancelled, or accepted with no file, both give an empty name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

QString OpenFileName(QWidget *parent, const QString &title, const QString &filter, const QString &suffix)
{
    if (g_answers && g_answers->openFile)
        return WithSuffix(g_answers->openFile(title), suffix);
    return WithSuffix(AskFile(parent, title, filter, suffix, false), suffix);
}

QString SaveFileName(QWidget *parent, const QString &title, const QString &filter, const QString &suffix)
{
    if (g_answers && g_answers->saveFile)
        return WithSuffix(g_answers->saveFile(title), suffix);
    return WithSuffix(AskFile(parent, title, filter, suffix, true), suffix);
}

} // namespace quintora::prompts
