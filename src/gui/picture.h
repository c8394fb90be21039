// A clickable picture drawn from the SVG resources, and the drawing itself.
#pragma once

#include <QLabel>
#include <QPixmap>

namespace quintora {

// A picture from the resources that reports clicks.
class Picture : public QLabel {
    Q_OBJECT

public:
    Picture(const QString &resource, QSize size, QWidget *parent);

    // Presses the picture as a click would.
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Space and Return press it when it has the focus.
    void keyPressEvent(QKeyEvent *event) override;
};

QPixmap RenderSvg(const QString &resource, QSize size, qreal ratio = 1.0);

} // namespace quintora
