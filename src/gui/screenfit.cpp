// The window on any screen: where the screen's free area is smaller than the
// window, the window shrinks to it and its content scrolls; elsewhere it is
// the fixed window it always was.
#include "main.h"

#include <QScreen>
#include <QScrollBar>
#include <QWindow>

namespace quintora {

void TForm1::SetUpScroll()
{
    Body = new QWidget;
    Body->setObjectName(QStringLiteral("Body"));
    Body->setFixedSize(kBodySize);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidget(Body);
    m_scroll->setGeometry(QRect(QPoint(0, 0), kBodySize));
}

void TForm1::FitToScreen(const QRect &available)
{
    // The frame the window manager draws needs room as well.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize room = available.size() - frame;
    const QSize size(std::max(200, std::min(kBodySize.width(), room.width())),
                     std::max(150, std::min(kBodySize.height(), room.height())));
    if (size != this->size())
        setFixedSize(size);
    if (size == kBodySize)
        return;
    // Shrunk: the whole window inside the free area.
    QPoint at = pos();
    at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width() - frame.width())));
    at.setY(std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height() - frame.height())));
    if (at != pos())
        move(at);
}

void TForm1::RefitToScreen()
{
    if (screen())
        FitToScreen(screen()->availableGeometry());
}

// The screen the window is on, and its free area, as they change.
void TForm1::FollowScreen()
{
    auto watch = [this](QScreen *screen) {
        if (screen)
            connect(screen, &QScreen::availableGeometryChanged, this, &TForm1::RefitToScreen, Qt::UniqueConnection);
    };
    if (QWindow *window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, [this, watch](QScreen *screen) {
            watch(screen);
            RefitToScreen();
        });
    }
    watch(screen());
    RefitToScreen();
}

} // namespace quintora
