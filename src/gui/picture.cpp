/*
 * Draws SVG resources into pixmaps at the screen's pixel density and wraps them in a label that
 * emits clicked on a left-button release inside it, or on Space, Return or Enter while it has the
 * focus. The resource library is registered once, on the first drawing, before any renderer reads
 * from it.
 */
#include "picture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

// The pictures live in a static library, whose resources load only on request.
static void LoadPictures()
{
    // A local static's initializer runs once per process, on the first call, so repeated drawings
    // don't register the resources again.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)loaded;
}

namespace quintora {

QPixmap RenderSvg(const QString &resource, QSize size, qreal ratio)
{
    LoadPictures();
    // Sized in device pixels, e.g. 32x32 at ratio 2 gives 64x64; the ratio set below makes it lay
    // out at 32x32 again.
    QPixmap pixmap(size * ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

Picture::Picture(const QString &resource, QSize size, QWidget *parent) : QLabel(parent)
{
    setPixmap(RenderSvg(resource, size, devicePixelRatioF()));
    setAttribute(Qt::WA_TranslucentBackground);
    resize(size);
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the picture cancels the press, as on a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void Picture::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With Ctrl, Alt or Shift held, the key falls through to QLabel's handling instead of
        // pressing.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            emit clicked();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

} // namespace quintora
