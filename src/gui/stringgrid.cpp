/*
 * Lays a grid addressed as (column, row), with the headers at index 0, over QTableWidget, whose
 * model holds only the data cells and keeps header items apart. GridHeader, GridCorner and
 * CellDelegate send every paint to StringGrid::PaintCell, and header presses and releases to
 * HeaderPress/HeaderRelease. One draw callback and one pair of mouse callbacks therefore serve
 * headers and data alike. Qt's model cannot make a header cell current, so m_headerCurrent and
 * m_headerCell hold that case, and a left click or a current-cell change by the user drops it.
 */
#include "stringgrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace quintora {

namespace {

// Header cells of a grid: painted and clicked through the grid, never selected.
class GridHeader : public QHeaderView {
public:
    GridHeader(Qt::Orientation orientation, StringGrid *grid) : QHeaderView(orientation, grid), m_grid(grid)
    {
        // Sections are not clickable, so a header press never selects a whole row or column in
        // Qt's model; sizes are fixed and may go down to one pixel.
        setSectionsClickable(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setHighlightSections(false);
        setMinimumSectionSize(1);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        // The horizontal view is the header row: its section k is grid column k + FixedCols().
        // Section k of the vertical view is row k + 1 of column 0.
        const bool row = orientation() == Qt::Horizontal;
        const int column = row ? logicalIndex + m_grid->FixedCols() : 0;
        const int gridRow = row ? 0 : logicalIndex + 1;
        m_grid->PaintCell(*painter, column, gridRow, rect, true);
    }
    void mousePressEvent(QMouseEvent *event) override { m_grid->HeaderPress(event, this); }
    void mouseReleaseEvent(QMouseEvent *event) override { m_grid->HeaderRelease(event, this); }
    // Moves and double clicks on a header are dropped, so the header view does none of its own
    // handling of them.
    void mouseMoveEvent(QMouseEvent *) override {}
    void mouseDoubleClickEvent(QMouseEvent *) override {}

private:
    StringGrid *m_grid;
};

// The corner cell (0, 0) of a grid with a header column.
class GridCorner : public QWidget {
public:
    // Created only when the grid has a header column; PlaceCorner puts it where the two header
    // views meet.
    explicit GridCorner(StringGrid *grid) : QWidget(grid), m_grid(grid) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_grid->PaintCell(painter, 0, 0, rect(), true);
    }
    void mousePressEvent(QMouseEvent *event) override { m_grid->HeaderPress(event, this); }
    void mouseReleaseEvent(QMouseEvent *event) override { m_grid->HeaderRelease(event, this); }

private:
    StringGrid *m_grid;
};

class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(StringGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Model index (r, c) becomes grid cell (c + FixedCols(), r + 1).
        m_grid->PaintCell(*painter, index.column() + m_grid->FixedCols(), index.row() + 1, option.rect, false);
    }

private:
    StringGrid *m_grid;
};

QTableWidgetItem *NewItem()
{
    auto *item = new QTableWidgetItem;
    // Enabled and selectable but never editable, which matches NoEditTriggers.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

StringGrid::StringGrid(int fixedCols, QWidget *parent) : QTableWidget(parent), m_fixedCols(fixedCols)
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    // The vertical header is the header column, so it shows only when fixedCols is above 0.
    verticalHeader()->setVisible(fixedCols > 0);
    setCornerButtonEnabled(false);
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setAutoScroll(true);
    // A one-pixel frame, which the grids' sizes leave room for.
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    if (fixedCols > 0)
        m_corner = new GridCorner(this);
    // Any move of the selection by the user leaves a header cell behind.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int) {
        // A cleared current index reports row -1 and leaves a header current cell in place.
        if (row >= 0)
            m_headerCurrent = false;
    });
}

// With fixedCols 1, a 5 x 9 grid is a model of 4 columns by 8 rows.
int StringGrid::ColCount() const { return columnCount() + m_fixedCols; }
int StringGrid::RowCount() const { return rowCount() + 1; }

// Creates only the items still missing, so existing texts survive a resize. ItemAt gives null for
// a cell with no item, and SetCell then does nothing, so every cell needs one. The header sizes
// may change, so the corner is placed again afterwards.
void StringGrid::SetSize(int colCount, int rowCount)
{
    const int columns = colCount - m_fixedCols, rows = rowCount - 1;
    setColumnCount(columns);
    setRowCount(rows);
    for (int c = 0; c < columns; ++c)
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, NewItem());
    for (int r = 0; r < rows; ++r) {
        if (!verticalHeaderItem(r))
            setVerticalHeaderItem(r, NewItem());
        for (int c = 0; c < columns; ++c)
            if (!item(r, c))
                setItem(r, c, NewItem());
    }
    PlaceCorner();
}

// The one place where (column, row) with the headers at 0 meets Qt's model.
QTableWidgetItem *StringGrid::ItemAt(int column, int row) const
{
    // With fixedCols 1: (3, 0) is horizontal header item 2, (0, 4) is vertical header item 3, and
    // (3, 4) is item(3, 2). The corner (0, 0) has no item and gives nullptr.
    if (row == 0 && column >= m_fixedCols)
        return horizontalHeaderItem(column - m_fixedCols);
    if (row >= 1 && column < m_fixedCols)
        return verticalHeaderItem(row - 1);
    if (row >= 1)
        return item(row - 1, column - m_fixedCols);
    return nullptr;
}

QString StringGrid::Cell(int column, int row) const
{
    const QTableWidgetItem *it = ItemAt(column, row);
    return it ? it->text() : QString();
}

void StringGrid::SetCell(int column, int row, const QString &text)
{
    QTableWidgetItem *it = ItemAt(column, row);
    if (!it)
        return;
    if (it->text() == text) {
        // Same text: still repaint the cell, as writing a cell always does.
        if (row >= 1 && column >= m_fixedCols)
            viewport()->update(visualItemRect(it));
        else
            (row == 0 ? horizontalHeader() : verticalHeader())->viewport()->update();
        return;
    }
    // Changing the item's text makes the view repaint the cell itself.
    it->setText(text);
}

// Moves a viewport point onto the grid's surface inside the frame by adding the width and height
// of the visible headers; a hidden header adds nothing.
QPoint StringGrid::FromViewport(QPoint p) const
{
    return p + QPoint(verticalHeader()->isVisible() ? verticalHeader()->width() : 0,
                      horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0);
}

// With a header 30 wide and 20 high and fixedCols 1, the point (45, 25) asks columnAt(15) and
// rowAt(5); model cell (0, 0) becomes grid cell (1, 1). Past the last column or row, columnAt or
// rowAt gives -1, and the whole result is (-1, -1).
QPoint StringGrid::MouseToCell(QPoint p) const
{
    const int headerWidth = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    const int headerHeight = horizontalHeader()->height();
    int column = -1, row = -1;
    if (m_fixedCols > 0 && p.x() >= 0 && p.x() < headerWidth)
        column = 0;
    else if (p.x() >= headerWidth) {
        const int c = columnAt(p.x() - headerWidth);
        column = c < 0 ? -1 : c + m_fixedCols;
    }
    if (p.y() >= 0 && p.y() < headerHeight)
        row = 0;
    else if (p.y() >= headerHeight) {
        const int r = rowAt(p.y() - headerHeight);
        row = r < 0 ? -1 : r + 1;
    }
    if (column < 0 || row < 0)
        return QPoint(-1, -1);
    return QPoint(column, row);
}

// Returns the bounding box of every selection range plus the current index, shifted into grid
// coordinates. right staying -1 means nothing was found, and the first data cell (FixedCols(), 1)
// stands in. A header current cell gives a one-cell rectangle.
GridRect StringGrid::Selection() const
{
    if (m_headerCurrent)
        return GridRect{m_headerCell.x(), m_headerCell.y(), m_headerCell.x(), m_headerCell.y()};
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    auto include = [&](const QModelIndex &index) {
        left = std::min(left, index.column());
        right = std::max(right, index.column());
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
    };
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        include(range.topLeft());
        include(range.bottomRight());
    }
    if (currentIndex().isValid())
        include(currentIndex());
    if (right < 0)
        return GridRect{m_fixedCols, 1, m_fixedCols, 1};
    return GridRect{left + m_fixedCols, top + 1, right + m_fixedCols, bottom + 1};
}

QPoint StringGrid::CurrentCell() const
{
    if (m_headerCurrent)
        return m_headerCell;
    const QModelIndex index = currentIndex();
    // The same fallback to the first data cell as in Selection.
    if (!index.isValid())
        return QPoint(m_fixedCols, 1);
    return QPoint(index.column() + m_fixedCols, index.row() + 1);
}

void StringGrid::SetCurrentCell(int column, int row)
{
    // A header cell clears Qt's selection and current index and keeps the point here. A data cell
    // becomes the only selected cell through ClearAndSelect. The repaint covers the headers too,
    // since their painting reads m_headerCurrent, which Qt does not track.
    if (row <= 0 || column < m_fixedCols) {
        selectionModel()->clearSelection();
        selectionModel()->clearCurrentIndex();
        m_headerCurrent = true;
        m_headerCell = QPoint(column, row);
    } else {
        m_headerCurrent = false;
        selectionModel()->setCurrentIndex(model()->index(row - 1, column - m_fixedCols),
                                          QItemSelectionModel::ClearAndSelect);
    }
    RepaintAll();
}

// WidgetAt tells which part holds the cell; that part's rectangle is then moved onto the grid's
// surface with the header offsets. The corner's surface origin is the frame's inner corner, where
// PlaceCorner puts it. An empty rect comes back when no widget is found.
QRect StringGrid::CellRect(int column, int row) const
{
    QPoint local;
    QWidget *w = WidgetAt(column, row, &local);
    if (!w)
        return QRect();
    QRect r;
    if (w == viewport())
        r = visualRect(model()->index(row - 1, column - m_fixedCols)).translated(FromViewport(QPoint()));
    else if (w == horizontalHeader()->viewport())
        r = QRect(horizontalHeader()->sectionViewportPosition(column - m_fixedCols) + FromViewport(QPoint()).x(), 0,
                  horizontalHeader()->sectionSize(column - m_fixedCols), horizontalHeader()->height());
    else if (w == verticalHeader()->viewport())
        r = QRect(0, verticalHeader()->sectionViewportPosition(row - 1) + FromViewport(QPoint()).y(),
                  verticalHeader()->width(), verticalHeader()->sectionSize(row - 1));
    else
        r = QRect(QPoint(0, 0), w->size());
    return r;
}

// Checked in this order: corner, header row, header column, data cell. local must not be null. The
// corner of a grid without one sets local to QPoint() and returns null.
QWidget *StringGrid::WidgetAt(int column, int row, QPoint *local) const
{
    if (row == 0 && column < m_fixedCols) {
        *local = m_corner ? m_corner->rect().center() : QPoint();
        return m_corner;
    }
    if (row == 0) {
        const int c = column - m_fixedCols;
        *local = QPoint(horizontalHeader()->sectionViewportPosition(c) + horizontalHeader()->sectionSize(c) / 2,
                        horizontalHeader()->height() / 2);
        return horizontalHeader()->viewport();
    }
    if (column < m_fixedCols) {
        *local = QPoint(verticalHeader()->width() / 2,
                        verticalHeader()->sectionViewportPosition(row - 1) + verticalHeader()->sectionSize(row - 1) / 2);
        return verticalHeader()->viewport();
    }
    *local = visualRect(model()->index(row - 1, column - m_fixedCols)).center();
    return viewport();
}

void StringGrid::PaintCell(QPainter &painter, int column, int row, const QRect &rect, bool fixed)
{
    QRect cell = rect;
    // The header rect is shrunk by one pixel so the callback cannot paint over the lines drawn at
    // its right and bottom edges.
    if (fixed) {
        // Header sections carry their grid lines themselves, as the data cells do.
        cell = rect.adjusted(0, 0, -1, -1);
        painter.save();
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(rect.topRight(), rect.bottomRight());
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.restore();
    }
    CellState state;
    state.fixed = fixed;
    const GridRect sel = Selection();
    // Header cells count as selected too while a header cell is current, since Selection then
    // holds only that cell.
    state.selected = column >= sel.Left && column <= sel.Right && row >= sel.Top && row <= sel.Bottom;
    // Focus shows only on a data cell, and only while the grid has the input focus.
    state.focused = !fixed && hasFocus() && CurrentCell() == QPoint(column, row) && !m_headerCurrent;
    painter.save();
    // The clip keeps a callback from painting outside its cell.
    painter.setClipRect(cell);
    if (m_drawCell) {
        m_drawCell(this, painter, column, row, cell, state);
    } else {
        painter.fillRect(cell, palette().base());
        painter.drawText(cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, Cell(column, row));
    }
    painter.restore();
}

void StringGrid::RepaintAll()
{
    // repaint() paints before it returns, where update() only schedules a paint.
    viewport()->repaint();
    horizontalHeader()->viewport()->repaint();
    if (verticalHeader()->isVisible())
        verticalHeader()->viewport()->repaint();
    if (m_corner)
        m_corner->repaint();
}

void StringGrid::paintEvent(QPaintEvent *event)
{
    QTableWidget::paintEvent(event);
    if (!m_drawOverlay)
        return;
    // The overlay is painted after the cells, on the viewport, whose paint events reach this
    // handler.
    QPainter painter(viewport());
    m_drawOverlay(this, painter);
}

void StringGrid::SetCellDescription(int column, int row, const QString &text)
{
    if (row < 1 || column < m_fixedCols)
        return;
    // Written only when the text differs, so writing the same description again changes no item
    // data.
    if (QTableWidgetItem *it = ItemAt(column, row); it && it->data(Qt::AccessibleDescriptionRole).toString() != text)
        it->setData(Qt::AccessibleDescriptionRole, text);
}

QString StringGrid::CellDescription(int column, int row) const
{
    const QTableWidgetItem *it = row >= 1 && column >= m_fixedCols ? ItemAt(column, row) : nullptr;
    return it ? it->data(Qt::AccessibleDescriptionRole).toString() : QString();
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    // A callback that returns true ends the key here; otherwise Qt moves the current cell.
    if (m_keyPress && m_keyPress(this, event)) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    // Only the left button selects; the others leave the selection alone.
    if (event->button() == Qt::LeftButton) {
        // Only a left press clears a header current cell and reaches Qt's selection; every button
        // still reaches the callback, in surface coordinates.
        m_headerCurrent = false;
        QTableWidget::mousePressEvent(event);
    }
    if (m_mouseDown)
        m_mouseDown(this, event->button(), FromViewport(event->position().toPoint()));
}

void StringGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Drag selection follows only the left button; a move with no button or another one changes
    // nothing.
    if (event->buttons() & Qt::LeftButton)
        QTableWidget::mouseMoveEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        QTableWidget::mouseReleaseEvent(event);
    if (m_mouseUp)
        m_mouseUp(this, event->button(), FromViewport(event->position().toPoint()));
}

void StringGrid::HeaderPress(QMouseEvent *event, QWidget *from)
{
    // Takes a point from the header view to the grid, minus the frame, so it shares FromViewport's
    // origin: with a one-pixel frame, grid pixel (1, 1) becomes (0, 0).
    const QPoint p = from->mapTo(this, event->position().toPoint()) - QPoint(frameWidth(), frameWidth());
    if (m_mouseDown)
        m_mouseDown(this, event->button(), p);
}

void StringGrid::HeaderRelease(QMouseEvent *event, QWidget *from)
{
    const QPoint p = from->mapTo(this, event->position().toPoint()) - QPoint(frameWidth(), frameWidth());
    if (m_mouseUp)
        m_mouseUp(this, event->button(), p);
}

void StringGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // Placing the corner again keeps it matched to the header sizes after a resize.
    PlaceCorner();
}

void StringGrid::PlaceCorner()
{
    if (!m_corner)
        return;
    // Sized to the header column's width and the header row's height, and raised above both header
    // views.
    m_corner->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(), horizontalHeader()->height());
    m_corner->raise();
}

} // namespace quintora
