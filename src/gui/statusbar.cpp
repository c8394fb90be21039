/*
 * Keeps a row of framed panels and paints them. SetPanels and SetPanelText store the data and ask
 * for a repaint. paintEvent walks the panels through PanelRect, draws a sunken frame for each, and
 * then draws either the panel's text or, for an owner-drawn panel, the m_drawPanel callback.
 */
#include "statusbar.h"

#include <QPainter>
#include <QStyleOptionFrame>

namespace quintora {

StatusBar::StatusBar(QWidget *parent) : QWidget(parent) {}

void StatusBar::SetPanels(const QList<Panel> &panels)
{
    m_panels = panels;
    update();
}

void StatusBar::SetPanelText(int i, const QString &text)
{
    if (i < 0 || i >= m_panels.size())
        return;
    m_panels[i].text = text;
    update();
}

void StatusBar::SetOwnerDrawn(int i, bool ownerDrawn)
{
    // No update() here, so a changed owner-drawn flag shows only at the next paint.
    if (i >= 0 && i < m_panels.size())
        m_panels[i].ownerDrawn = ownerDrawn;
}

// Panels sit side by side from x = 0, and the last takes what is left of the width. Widths 50 and
// 60 with a third panel on a 300-wide bar put panel 2 at x = 110 with w = 190. That gives (110, 2,
// 188, h-2), shrunk to (111, 3, 186, h-4). An index out of range gives an empty QRect.
QRect StatusBar::PanelRect(int i) const
{
    int x = 0;
    for (int k = 0; k < m_panels.size(); ++k) {
        const bool last = k == m_panels.size() - 1;
        const int w = last ? width() - x : m_panels[k].width;
        if (k == i)
            return QRect(x, 2, w - 2, height() - 2).adjusted(1, 1, -1, -1);
        x += m_panels[k].width;
    }
    return QRect();
}

void StatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int i = 0; i < m_panels.size(); ++i) {
        const QRect inner = PanelRect(i);
        const QRect frame = inner.adjusted(-1, -1, 1, 1);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomRight());
        if (m_panels[i].ownerDrawn) {
            if (m_drawPanel)
                m_drawPanel(i, inner);
            continue;
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(inner.adjusted(2, 0, -2, 0), m_panels[i].alignment | Qt::AlignVCenter, m_panels[i].text);
    }
}

} // namespace quintora
