// A status bar of fixed panels.
#pragma once

#include <QWidget>
#include <functional>

namespace quintora {

// Status bar of panels with fixed widths; the last reaches the right edge and
// is painted by its owner.
class StatusBar : public QWidget {
    Q_OBJECT

public:
    struct Panel {
        QString text;
        int width = 50;
        Qt::Alignment alignment = Qt::AlignLeft;
        bool ownerDrawn = false;
    };
    explicit StatusBar(QWidget *parent = nullptr);
    void SetPanels(const QList<Panel> &panels);
    QString PanelText(int i) const { return m_panels.value(i).text; }
    void SetPanelText(int i, const QString &text);
    void SetOwnerDrawn(int i, bool ownerDrawn);
    QRect PanelRect(int i) const;
    void SetDrawPanel(std::function<void(int panel, const QRect &rect)> fn) { m_drawPanel = std::move(fn); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Panel> m_panels;
    std::function<void(int, const QRect &)> m_drawPanel;
};

} // namespace quintora
