// The main window from the keyboard: a shortcut for every command, the
// picture buttons in the tab chain with a frame round the one focused, and
// where the focus lands in the grids and the solutions tree.
#include "main.h"

#include <QAction>
#include <QApplication>
#include <QFocusFrame>
#include <QKeyEvent>

namespace quintora {

namespace {

bool IsPressKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
}

} // namespace

QString TForm1::KeyText(const QKeySequence &key) { return key.toString(QKeySequence::PortableText); }

void TForm1::SetUpKeys()
{
    // The buttons and the padlocks, left to right as they are shown.
    m_pressables = {sbAbrir, sbSalvar, sbHazlo, SpeedButton1, sbBorrar, sbPrint, Unlock, Lock};
    for (QWidget *w : m_pressables)
        w->setFocusPolicy(Qt::TabFocus);
    QWidget *chain[] = {sbAbrir, sbSalvar, sbHazlo, SpeedButton1, udUno, rbPon0, rbPon1, rbPonX,
                        sbBorrar, sbPrint, Unlock, Lock, sgVerdad, sgKarna, tvSolu};
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // A command's key does what a press of its control does, only while
    // that control is there to press (Borrar is hidden while locked).
    auto command = [this](QWidget *control, const QKeySequence &key, std::function<void()> run) {
        auto *action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, std::move(run));
        addAction(action);
        if (control)
            control->setToolTip(control->toolTip() + QStringLiteral(" (") + KeyText(key) + QLatin1Char(')'));
        return action;
    };
    auto press = [this](QAbstractButton *button) {
        return [this, button] {
            if (button->isVisibleTo(this))
                button->click();
        };
    };
    command(sbAbrir, QKeySequence(Qt::CTRL | Qt::Key_O), press(sbAbrir));
    command(sbSalvar, QKeySequence(Qt::CTRL | Qt::Key_S), press(sbSalvar));
    command(sbHazlo, QKeySequence(Qt::Key_F5), press(sbHazlo));
    command(sbPrint, QKeySequence(Qt::CTRL | Qt::Key_P), press(sbPrint));
    command(sbBorrar, QKeySequence(Qt::CTRL | Qt::Key_N), press(sbBorrar));
    command(SpeedButton1, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), press(SpeedButton1));
    const QKeySequence lockKey(Qt::CTRL | Qt::Key_L);
    command(Unlock, lockKey, [this] { (Unlock->isVisibleTo(this) ? Unlock : Lock)->click(); });
    Lock->setToolTip(Lock->toolTip() + QStringLiteral(" (") + KeyText(lockKey) + QLatin1Char(')'));

    for (QWidget *w : m_pressables)
        w->installEventFilter(this);
    for (StringGrid *grid : {sgVerdad, sgKarna})
        grid->installEventFilter(this);
    tvSolu->installEventFilter(this);

    // The style draws no focus of its own on these buttons: a frame follows
    // whichever of them has the focus.
    m_focusFrame = new QFocusFrame(this);
    m_focusFrame->hide();
    m_focusFollower = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        m_focusFrame->setWidget(m_pressables.contains(now) ? now : nullptr);
    });

    SetUpCopy();

    // The term or branch made current with the keys lights as a click does.
    connect(tvSolu, &QTreeWidget::currentItemChanged, this, [this] {
        if (tvSolu->hasFocus())
            LightTerm();
    });
}

// Keys the window's controls take before their own handling: Return
// presses a button, and lights the tree's current item; a grid reached with
// Tab starts on a value cell.
bool TForm1::KeyFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && IsPressKey(static_cast<QKeyEvent *>(event))) {
        if (auto *button = qobject_cast<QAbstractButton *>(watched); button && m_pressables.contains(button)) {
            button->click();
            return true;
        }
        if (watched == tvSolu) {
            LightTerm();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
            return false;
        const QPoint current = (watched == sgVerdad ? sgVerdad : sgKarna)->CurrentCell();
        if (watched == sgVerdad && current.x() != Doc->NumVar() + 1)
            sgVerdad->SetCurrentCell(Doc->NumVar() + 1, std::max(current.y(), 1));
        else if (watched == sgKarna && (current.x() < 1 || current.y() < 1))
            sgKarna->SetCurrentCell(1, 1);
    }
    return false;
}

} // namespace quintora
