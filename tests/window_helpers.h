// Small steps the window tests share: moving the count with the spinner,
// filling both grids with a function, naming its variables, clicking a
// solution and reading which map cells are lit.
#pragma once

#include "main.h"

#include <QImage>
#include <QTest>
#include <QTreeWidget>

namespace quintora::testing {

inline void SetCount(TForm1 &f, int n)
{
    while (f.Doc->NumVar() < n)
        f.udUno->UpButton()->click();
    while (f.Doc->NumVar() > n)
        f.udUno->DownButton()->click();
}

// One character per row: '1', '0', 'X' or '_' (empty); edits of the
// document, as the mouse makes them, that leave a clean window clean (a
// test's setup is nothing the user would be asked to save).
inline void SetValues(TForm1 &f, const QString &values)
{
    const bool clean = f.Doc->IsClean();
    for (QChar value : {QLatin1Char('0'), QLatin1Char('1'), QLatin1Char('X'), QLatin1Char('_')}) {
        QList<int> rows;
        for (int m = 0; m < values.size(); ++m)
            if (values[m] == value)
                rows << m;
        f.Doc->WriteRows(rows, value);
    }
    if (clean)
        f.Doc->SetClean();
}

// Names the variables from a copy of the current names, changed.
inline void SetName(TForm1 &f, int i, const QString &name)
{
    VarNames names = f.Doc->Names();
    names[i] = name;
    f.Doc->Rename(names);
}

// A left click on a node of the solutions tree, scrolled into view first.
inline void ClickNode(TForm1 &f, QTreeWidgetItem *node)
{
    f.tvSolu->scrollToItem(node);
    QTest::mouseClick(f.tvSolu->viewport(), Qt::LeftButton, {}, f.tvSolu->visualItemRect(node).center());
}

// The rows whose map cells are painted green, read from the grabbed map.
inline QList<int> LitRows(TForm1 &f)
{
    f.sgKarna->RepaintAll();
    const QImage image = f.sgKarna->grab().toImage();
    QList<int> lit;
    for (int m = 0; m < RowCount(f.Doc->NumVar()); ++m) {
        const MapCell cell = MapCellOfIndex(m, f.Doc->NumVar());
        const QRect rect = f.sgKarna->CellRect(cell.column, cell.row);
        // Near the bottom-right corner, away from the text.
        const QColor pixel = image.pixelColor(rect.right() - 3, rect.bottom() - 3);
        if (pixel == kMapGreen)
            lit << m;
    }
    return lit;
}

} // namespace quintora::testing
