// The two grids as views of the document: their value cells follow its
// signals, and their cells are painted from it.
#include "main.h"

#include "style.h"

#include <QPainter>

namespace quintora {

namespace {

// A raised inner edge: light on the top and left, dark on the bottom and right.
void RaisedEdge(QPainter &painter, const QRect &r, const QPalette &palette)
{
    // Dark edges are drawn first, so the light lines, drawn last, take the top-right and
    // bottom-left corners they share.
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
}

void FocusRect(QPainter &painter, const QRect &r)
{
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one pixel because a one-pixel pen outlines one pixel past the rectangle's right
    // and bottom, which would spill into the next cell.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}

// Text equal to "1" is black, "0" red, and anything else, such as X or an empty cell, grey.
QColor ValueColour(const QString &trimmed)
{
    if (trimmed == QLatin1String("1"))
        return Hex(0x000000);
    if (trimmed == QLatin1String("0"))
        return Hex(0xFF0000);
    return Hex(0x808080);
}

} // namespace

void TForm1::ConnectDocument()
{
    connect(Doc, &FunctionDocument::changed, this, &TForm1::ShowValues);
    connect(Doc, &FunctionDocument::countChanged, this, &TForm1::ShowCount);
    connect(Doc, &FunctionDocument::namesChanged, this, &TForm1::ShowNames);
    connect(Doc, &FunctionDocument::lockChanged, this, &TForm1::ShowLock);
    connect(Doc, &FunctionDocument::solvedChanged, this, &TForm1::ShowSolved);
    // Every map cell is repainted because each one's green or grey is worked out from the lit term
    // at paint time.
    connect(Doc, &FunctionDocument::litChanged, this, [this] {
        ShowLoopLegend();
        DescribeLitCells();
        sgKarna->RepaintAll();
        // The truth table's tint follows the loops.
        sgVerdad->viewport()->update();
    });
    // An asterisk in the title marks unsaved changes.
    connect(Doc, &FunctionDocument::cleanChanged, this, [this](bool clean) {
        setWindowTitle(clean ? QStringLiteral("Quintora") : QStringLiteral("Quintora*"));
    });
    // The radios and insertionChanged feed each other; the loop stops because setChecked on a
    // button already checked emits no toggled, and the old button's toggled(false) is ignored.
    const std::pair<QRadioButton *, QChar> modes[] = {
        {rbPon0, QLatin1Char('0')}, {rbPon1, QLatin1Char('1')}, {rbPonX, QLatin1Char('X')}};
    for (const auto &[radio, value] : modes) {
        connect(radio, &QRadioButton::toggled, this, [this, value](bool on) {
            if (on)
                Doc->SetInsertion(value);
        });
    }
    connect(Doc, &FunctionDocument::insertionChanged, this, [this](QChar value) {
        (value == QLatin1Char('0') ? rbPon0 : value == QLatin1Char('X') ? rbPonX : rbPon1)->setChecked(true);
    });
}

QString TForm1::ValueText(int m) const
{
    // '_' marks an empty value and shows as empty text.
    const QChar v = Doc->Value(m);
    return v == QLatin1Char('_') ? QString() : TruthValueText(QString(v));
}

// Rows m into both grids: the truth table's text ("  1", or empty) and the
// map's, its mirror.
void TForm1::ShowValues(const QList<int> &rows)
{
    const int n = Doc->NumVar();
    // Grid rows and columns are one past the function's: row 0 and column 0 are headers, variables
    // sit in columns 1 to n, the value in n + 1. For n = 3 and m = 5 the truth-table cell is (4,
    // 6).
    for (int m : rows) {
        const QString text = ValueText(m);
        sgVerdad->SetCell(n + 1, m + 1, text);
        const MapCell cell = MapCellOfIndex(m, n);
        sgKarna->SetCell(cell.column, cell.row, MapValueText(text));
    }
}

// The spinner, its label, the progress bar's scale and both grids, rebuilt
// for `n` variables.
void TForm1::ShowCount(int n)
{
    udUno->SetPosition(n);
    lblNumVar->setText(QString::number(n));
    pBar->setValue(0);
    // The scale is 8 << n, e.g. 128 for n = 4.
    pBar->setMaximum(8 << n);
    BuildTables();
}

void TForm1::ShowLock(bool locked)
{
    // Locking disables the spinner and the three value radios, so the count and the insertion
    // value cannot change while locked.
    for (QWidget *w : std::initializer_list<QWidget *>{udUno, rbPon0, rbPon1, rbPonX})
        w->setEnabled(!locked);
    // Which padlock is shown does not always tell the lock (the mouse
    // picture locks behind the open one): a screen reader is told the state.
    const QString state = locked ? QStringLiteral(" (tabla bloqueada)") : QStringLiteral(" (tabla desbloqueada)");
    Lock->setAccessibleName(QStringLiteral("Desbloquear") + state);
    Unlock->setAccessibleName(QStringLiteral("Bloquear") + state);
}

QList<int> TForm1::SelectedRows(StringGrid *grid) const
{
    const GridRect sel = grid->Selection();
    QList<int> rows;
    // The minterm comes from column 0's text, not the grid row, so rows follow what that column
    // shows; Top is clamped to 1 to skip the header, so a selection of rows 0 to 3 gives three
    // minterms.
    if (grid == sgVerdad) {
        // Only a selection whose right edge is the value column writes.
        if (sel.Right == Doc->NumVar() + 1)
            for (int r = std::max(sel.Top, 1); r <= sel.Bottom; ++r)
                rows << sgVerdad->Cell(0, r).trimmed().toInt();
        return rows;
    }
    // Each selected map cell's minterm is read from its row header and column header; clamping
    // Left and Top to 1 leaves the headers out.
    for (int r = std::max(sel.Top, 1); r <= sel.Bottom; ++r)
        for (int c = std::max(sel.Left, 1); c <= sel.Right; ++c)
            rows << IndexOfMapCell(sgKarna->Cell(0, r), sgKarna->Cell(c, 0));
    return rows;
}

// ---------------------------------------------------------------- painting

void TForm1::sgVerdadDrawCell(QPainter &painter, int c, int r, const QRect &rect, CellState state)
{
    const QPalette &pal = sgVerdad->palette();
    QColor background, text;
    bool bold = true, tinted = false;
    const QString cell = sgVerdad->Cell(c, r);
    // A header cell over the value column gets red text; other header cells use the window text
    // colour.
    if (state.fixed && c == Doc->NumVar() + 1) {
        background = pal.color(QPalette::Button);
        text = Hex(0xFF0000);
    } else if (state.fixed) {
        background = pal.color(QPalette::Button);
        text = pal.color(QPalette::WindowText);
    } else if (state.selected) {
        background = pal.color(QPalette::Highlight);
        text = pal.color(QPalette::HighlightedText);
    } else if (c == 0) {
        background = Hex(0xEEFFDD);
        text = Hex(0x808080);
        bold = false;
        // TintRow is asked only when loops exist, for minterm r − 1; when it returns true it has
        // painted the background itself and the fill below is skipped.
        tinted = !Doc->Loops().isEmpty() && TintRow(painter, rect, r - 1, background);
    } else if (c == Doc->NumVar() + 1) {
        background = Hex(0xEEFFDD);
        text = ValueColour(cell.trimmed());
        tinted = !Doc->Loops().isEmpty() && TintRow(painter, rect, r - 1, background);
    } else if ((r + 1) % 2 == 0) { // even row index
        background = Hex(0xFFEEDD);
        text = Hex(0x0000FF);
    } else {
        background = Hex(0xFFFFDD);
        text = Hex(0x008000);
    }
    QFont font = sgVerdad->font();
    font.setBold(bold);
    painter.setFont(font);
    if (!tinted)
        painter.fillRect(rect, background);
    painter.setPen(text);
    const QFontMetrics metrics(font);
    // Text starts 2 pixels in, its baseline a font ascent below a 2-pixel top margin.
    painter.drawText(QPoint(rect.left() + 2, rect.top() + 2 + metrics.ascent()), cell);
    // A focused cell shows the dotted frame in place of a fixed cell's raised edge.
    if (state.focused)
        FocusRect(painter, rect);
    else if (state.fixed)
        RaisedEdge(painter, rect, pal);
}

void TForm1::sgKarnaDrawCell(QPainter &painter, int c, int r, const QRect &rect, CellState state)
{
    const QPalette &pal = sgKarna->palette();
    const QString cell = sgKarna->Cell(c, r);
    QFont font = sgKarna->font();
    font.setBold(true);
    if (state.fixed) {
        font.setPixelSize(11);
        painter.setFont(font);
        painter.fillRect(rect, pal.color(QPalette::Button));
        painter.setPen(pal.color(QPalette::WindowText));
        // Header text moves 2 pixels left per character to stay near centre: one character starts
        // at 10 pixels in, two at 8.
        const int x = rect.left() + 12 - 2 * static_cast<int>(cell.size());
        painter.drawText(QPoint(x, rect.top() + 6 + QFontMetrics(font).ascent()), cell);
        RaisedEdge(painter, rect, pal);
        return;
    }
    font.setPixelSize(15);
    painter.setFont(font);
    QColor background, text;
    if (state.selected) {
        background = pal.color(QPalette::Highlight);
        text = pal.color(QPalette::HighlightedText);
    } else {
        // Green only where the term clicked last lies; any other repaint stays grey.
        const QString &term = Doc->Lit();
        // A cell is lit when the term clicked last covers the minterm its headers name; an empty
        // term lights none.
        const bool lit = !term.isEmpty()
                         && TermCovers(IndexOfMapCell(sgKarna->Cell(0, r), sgKarna->Cell(c, 0)), term, Doc->NumVar());
        background = lit ? kMapGreen : kMapGrey;
        text = ValueColour(cell);
    }
    painter.fillRect(rect, background);
    painter.setPen(text);
    painter.drawText(QPoint(rect.left() + 8, rect.top() + 3 + QFontMetrics(font).ascent()), cell);
    if (state.focused)
        FocusRect(painter, rect);
}

} // namespace quintora
