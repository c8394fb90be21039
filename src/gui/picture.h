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

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

QPixmap RenderSvg(const QString &resource, QSize size, qreal ratio = 1.0);

} // namespace quintora
