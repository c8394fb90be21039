// An up-down spinner of two arrow buttons.
#pragma once

#include <QToolButton>
#include <QWidget>

namespace quintora {

// Two arrow buttons that move a position by one within its range and then
// report the click.
class UpDown : public QWidget {
    Q_OBJECT

public:
    explicit UpDown(QWidget *parent = nullptr);
    int Position() const { return m_position; }
    void SetPosition(int position);
    void SetRange(int min, int max);
    QToolButton *UpButton() const { return m_up; }
    QToolButton *DownButton() const { return m_down; }

signals:
    void clicked();

private:
    void Step(int delta);
    int m_position = 0, m_min = 0, m_max = 100;
    QToolButton *m_up, *m_down;

protected:
    void resizeEvent(QResizeEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace quintora
