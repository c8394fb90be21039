// The whole answer on the map: every term of a minimal form drawn at once as
// a loop of its own colour, the truth table's rows tinted by the terms that
// cover them, the colours tied to the terms in the tree, and what a screen
// reader says of a lit cell.
#include "main.h"

#include <QPainter>
#include <QPixmap>

namespace quintora {

namespace {

// Okabe and Ito's palette, which the common kinds of colour blindness still
// tell apart; its yellow is left out, too faint on the grey map. Past the
// last colour the loops go on dashed.
struct LoopColour {
    QRgb rgb;
    const char *name;
};
constexpr LoopColour kColours[] = {{0xE69F00, "naranja"},       {0x0072B2, "azul"},
                                   {0x009E73, "verde azulado"}, {0xD55E00, "bermellón"},
                                   {0xCC79A7, "rosa"},          {0x56B4E9, "celeste"},
                                   {0x000000, "negro"}};
constexpr int kColourCount = int(std::size(kColours));

// The maximal runs of consecutive positions in a sorted list, first to last.
QList<std::pair<int, int>> Runs(const QList<int> &sorted)
{
    QList<std::pair<int, int>> runs;
    for (int p : sorted) {
        if (!runs.isEmpty() && runs.last().second == p - 1)
            runs.last().second = p;
        else
            runs.append({p, p});
    }
    return runs;
}

void AddSorted(QList<int> &list, int value)
{
    const auto at = std::lower_bound(list.begin(), list.end(), value);
    if (at == list.end() || *at != value)
        list.insert(at, value);
}

// The empty pattern lights nothing.
bool Covers(int m, const QString &pattern, int n) { return !pattern.isEmpty() && TermCovers(m, pattern, n); }

QColor Tint(QColor colour, QColor background)
{
    auto mix = [](int a, int b) { return (a * 35 + b * 65) / 100; };
    return QColor(mix(colour.red(), background.red()), mix(colour.green(), background.green()),
                  mix(colour.blue(), background.blue()));
}

} // namespace

QPen TForm1::LoopPen(int k)
{
    QPen pen(QColor::fromRgb(kColours[k % kColourCount].rgb), 2);
    pen.setStyle((k / kColourCount) % 2 ? Qt::DashLine : Qt::SolidLine);
    return pen;
}

QString TForm1::LoopColourName(int k)
{
    QString name = QString::fromUtf8(kColours[k % kColourCount].name);
    if ((k / kColourCount) % 2)
        name += QStringLiteral(" discontinuo");
    return name;
}

// Each term's cells as rectangles of the map, a term that wraps round an
// edge in pieces left open towards that edge, as printed maps draw them.
void TForm1::DrawLoops(QPainter &painter)
{
    const QStringList &loops = Doc->Loops();
    if (loops.isEmpty())
        return;
    const int n = Doc->NumVar();
    const int rows = 1 << MapRowVars(n), cols = 1 << MapColVars(n);
    auto cell = [this](int column, int row) { return sgKarna->visualRect(sgKarna->model()->index(row, column)); };
    const QRect area = cell(0, 0).united(cell(cols - 1, rows - 1));
    const int w = cell(0, 0).width(), h = cell(0, 0).height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(area);
    painter.setBrush(Qt::NoBrush);
    for (int k = 0; k < loops.size(); ++k) {
        QList<int> rowSet, colSet; // map positions from 0, without the headers
        for (int m = 0; m < RowCount(n); ++m) {
            if (!Covers(m, loops[k], n))
                continue;
            const MapCell mc = MapCellOfIndex(m, n);
            AddSorted(rowSet, mc.row - 1);
            AddSorted(colSet, mc.column - 1);
        }
        if (rowSet.isEmpty())
            continue;
        const bool wrapsRows = rowSet.size() < rows && rowSet.first() == 0 && rowSet.last() == rows - 1;
        const bool wrapsCols = colSet.size() < cols && colSet.first() == 0 && colSet.last() == cols - 1;
        // Loops that share cells keep apart: each sits a little further in.
        const qreal inset = 2.5 + (k % 3) * 1.5;
        painter.setPen(LoopPen(k));
        for (const auto &[r0, r1] : Runs(rowSet)) {
            for (const auto &[c0, c1] : Runs(colSet)) {
                QRectF r = QRectF(cell(c0, r0).united(cell(c1, r1))).adjusted(inset, inset, -inset, -inset);
                if (wrapsRows && r0 == 0)
                    r.setTop(r.top() - h);
                if (wrapsRows && r1 == rows - 1)
                    r.setBottom(r.bottom() + h);
                if (wrapsCols && c0 == 0)
                    r.setLeft(r.left() - w);
                if (wrapsCols && c1 == cols - 1)
                    r.setRight(r.right() + w);
                painter.drawRoundedRect(r, 7, 7);
            }
        }
    }
    painter.restore();
}

// The truth table's value and index cells of a row the loops cover, in
// stripes of the covering terms' colours; false when none covers it.
bool TForm1::TintRow(QPainter &painter, const QRect &rect, int m, QColor background)
{
    const QStringList &loops = Doc->Loops();
    QList<int> covering;
    for (int k = 0; k < loops.size(); ++k)
        if (Covers(m, loops[k], Doc->NumVar()))
            covering << k;
    if (covering.isEmpty())
        return false;
    painter.fillRect(rect, background);
    for (int i = 0; i < covering.size(); ++i) {
        const int left = rect.left() + rect.width() * i / covering.size();
        const int right = rect.left() + rect.width() * (i + 1) / covering.size();
        painter.fillRect(QRect(left, rect.top(), right - left, rect.height()),
                         Tint(LoopPen(covering[i]).color(), background));
    }
    return true;
}

QIcon TForm1::LoopIcon(int k)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen = LoopPen(k);
    pen.setWidth(3);
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 4, 4);
    return QIcon(pixmap);
}

// The legend: while a branch's loops are drawn, each of its terms shows its
// loop's colour in place of its icon, and says it in its tool tip.
void TForm1::ShowLoopLegend()
{
    QTreeWidgetItem *drawn = Doc->Loops().isEmpty() ? nullptr : m_loopBranch;
    if (m_legendBranch && m_legendBranch != drawn) {
        const bool sums = m_legendBranch->data(0, kSumsRole).toBool();
        for (int i = 0; i < m_legendBranch->childCount(); ++i) {
            QTreeWidgetItem *term = m_legendBranch->child(i);
            term->setIcon(0, Imagenes[sums ? 2 : 0]);
            term->setToolTip(0, term->text(0));
        }
    }
    if (drawn && drawn != m_legendBranch) {
        for (int i = 0; i < drawn->childCount(); ++i) {
            QTreeWidgetItem *term = drawn->child(i);
            term->setIcon(0, LoopIcon(i));
            term->setToolTip(0, term->text(0) + QStringLiteral(" (lazo ") + LoopColourName(i) + QLatin1Char(')'));
        }
    }
    m_legendBranch = drawn;
}

// What a screen reader says of each map cell beyond its value: whether the
// lit term, or which of the loops drawn, take it in.
void TForm1::DescribeLitCells()
{
    const int n = Doc->NumVar();
    const QStringList &loops = Doc->Loops();
    for (int m = 0; m < RowCount(n); ++m) {
        QString text;
        if (!Doc->Lit().isEmpty() && TermCovers(m, Doc->Lit(), n)) {
            text = QStringLiteral("Parte del término iluminado");
            if (!m_litCaption.isEmpty())
                text += QStringLiteral(": ") + m_litCaption;
        } else if (m_loopBranch) {
            QStringList terms;
            for (int k = 0; k < loops.size() && k < m_loopBranch->childCount(); ++k)
                if (Covers(m, loops[k], n))
                    terms << m_loopBranch->child(k)->text(0) + QStringLiteral(" (") + LoopColourName(k) + QLatin1Char(')');
            if (!terms.isEmpty())
                text = QStringLiteral("Parte de los términos: ") + terms.join(QStringLiteral(", "));
        }
        const MapCell cell = MapCellOfIndex(m, n);
        sgKarna->SetCellDescription(cell.column, cell.row, text);
    }
}

} // namespace quintora
