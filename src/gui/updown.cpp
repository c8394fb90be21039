/*
 * Two auto-repeating arrow buttons split the widget's height. A click, a held repeat, or an
 * Up/Down key while the widget has focus all go to Step. Step moves the position by one within the
 * range and emits clicked even when clamping left the position unchanged.
 */
#include "updown.h"

#include <QKeyEvent>
#include <algorithm>

namespace quintora {

UpDown::UpDown(QWidget *parent) : QWidget(parent)
{
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {m_up, m_down}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    m_up->setAccessibleName(QStringLiteral("Aumentar"));
    m_down->setAccessibleName(QStringLiteral("Disminuir"));
    setFocusPolicy(Qt::TabFocus); // first in the panel's tab order; the arrow keys step it
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDown::resizeEvent(QResizeEvent *)
{
    // On an odd height the down button gets the extra pixel.
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

void UpDown::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        Step(1);
    else if (event->key() == Qt::Key_Down)
        Step(-1);
    else
        QWidget::keyPressEvent(event);
}

// std::clamp needs m_min no greater than m_max.
void UpDown::SetPosition(int position) { m_position = std::clamp(position, m_min, m_max); }

void UpDown::SetRange(int min, int max)
{
    m_min = min;
    m_max = max;
    // Pulls the current position into the new range, so position 80 after SetRange(0, 50) becomes
    // 50.
    SetPosition(m_position);
}

void UpDown::Step(int delta)
{
    SetPosition(m_position + delta);
    emit clicked();
}

} // namespace quintora
