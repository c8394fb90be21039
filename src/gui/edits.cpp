// The main window's editing from the keyboard: keys that write values into
// the selected value cells of either grid.
#include "main.h"

#include <QKeyEvent>
#include <optional>

namespace quintora {

namespace {

// The value a key writes into a value cell ('_' empties it), or nullopt for
// any other key.
std::optional<QChar> KeyValue(const QKeyEvent *event, QChar insertion)
{
    switch (event->key()) {
    case Qt::Key_0:
        return QLatin1Char('0');
    case Qt::Key_1:
        return QLatin1Char('1');
    case Qt::Key_X:
        return QLatin1Char('X');
    case Qt::Key_Space:
        return insertion;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return QLatin1Char('_');
    default:
        return std::nullopt;
    }
}

} // namespace

// 0, 1, X, Space (the Click-Insertar value), Delete and Backspace write the
// selected value cells as a mouse edit does; typing moves down a row in the
// truth table. Refused, as the mouse is, while the lock refuses edits.
bool TForm1::EditKey(StringGrid *grid, QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const std::optional<QChar> value = KeyValue(event, Doc->Insertion());
    if (!value)
        return false;
    if (Doc->Locked())
        return true;
    if (grid == sgKarna)
        Doc->SetLit(QString());
    Doc->WriteRows(SelectedRows(grid), *value);
    const QPoint current = grid->CurrentCell();
    if (grid == sgVerdad && *value != QLatin1Char('_') && current.y() >= 1 && current.y() < grid->RowCount() - 1)
        grid->SetCurrentCell(current.x(), current.y() + 1);
    return true;
}

} // namespace quintora
