// Resolver: the lock and the counts before it, and the solve itself in a
// thread of its own while the window keeps painting.
#include "main.h"

#include "prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

namespace quintora {

void TForm1::Solve()
{
    if (m_solving)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Doc->SetDataChanged(false);
    Doc->SetLocked(true);
    Lock->show();
    Unlock->hide();
    sbBorrar->hide();
    lblBorrar->hide();
    Doc->SetLit(QString());
    // One step a trial, so that the last trial fills the bar.
    pBar->setMaximum(TrialCount(Doc->NumVar()));

    const QString values = Doc->State().values;
    const int ones = int(values.count(QLatin1Char('1')));
    const int dontCares = int(values.count(QLatin1Char('X')));
    const int undefined = Doc->FillEmptyWithZeros();
    if (ones == 0) {
        // The old solutions belong to another function: left in the tree,
        // a click would light them and Imprimir would print them beside
        // this table.
        Doc->ClearSolved();
        QApplication::restoreOverrideCursor();
        prompts::Message(this, QString::fromUtf8("No hay ningún 1 y la solución sería 0."));
        return;
    }
    sBarBaja->SetPanelText(kPanelOnes, QString::number(ones));
    sBarBaja->SetPanelText(kPanelDontCares, QString::number(dontCares));
    sBarBaja->SetPanelText(kPanelTerms, QStringLiteral("0"));
    sBarBaja->repaint();
    if (undefined > 0)
        Inform(QStringLiteral("Hay ") + QString::number(undefined)
               + QStringLiteral(" punto/s sin definir, se considerarán como 0'"));
    sgVerdad->RepaintAll();
    sgKarna->RepaintAll();

    SolvedFunction solved = SolveInBackground(Doc->SolverValues());
    QApplication::restoreOverrideCursor();
    Doc->SetSolved(std::move(solved));
    pBar->setValue(0);
    if (m_closeAfterSolve) {
        m_closeAfterSolve = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

// A message box shows the normal cursor, whatever the command is doing.
void TForm1::Inform(const QString &text)
{
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::restoreOverrideCursor();
    prompts::Message(this, text);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TForm1::ShowProgress(const SearchProgress &progress)
{
    if (progress.BestCountChanged)
        sBarBaja->SetPanelText(kPanelTerms, QString::number(progress.BestTermCount));
    pBar->setValue(progress.TrialsDone);
}

// Mouse, keys and the like, to any window: while Resolver runs nothing may
// change the function it solves, and nothing may wait to run after it.
bool TForm1::DropsInput(QEvent *event) const
{
    if (!m_solving)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

SolvedFunction TForm1::SolveInBackground(const RowValues &values)
{
    // Thousands of trials a second: the bar is told at most once a frame, on
    // a change of the best count, and on the last trial.
    QElapsedTimer clock;
    clock.start();
    qint64 lastSent = -1000;
    const int trials = TrialCount(Doc->NumVar());
    const ProgressFn progress = [&](const SearchProgress &p) {
        const bool last = p.TrialsDone >= trials;
        if (!last && !p.BestCountChanged && clock.elapsed() - lastSent < 16)
            return;
        lastSent = clock.elapsed();
        QMetaObject::invokeMethod(this, [this, p] { ShowProgress(p); }, Qt::QueuedConnection);
    };
    const int numVar = Doc->NumVar();
    const VarNames names = Doc->Names();
    SolvedFunction solved;
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            // Grouping the zeros has no progress of its own: the status bar
            // keeps counting the sum of products.
            solved = SolveFunction(values, numVar, names, *Random, ExactLimits{kExactBudget, ExactNodeLimit}, progress);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    m_solving = true;
    qApp->installEventFilter(this);
    worker->start();
    // The progress posted before the thread ended arrives before its end does.
    loop.exec();
    worker->wait();
    // Input that came in while the loop was ending still waits in the queue:
    // it meets the filter too, rather than running after the solve.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
    m_solving = false;
    if (failure)
        std::rethrow_exception(failure);
    return solved;
}

} // namespace quintora
