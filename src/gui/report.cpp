/*
 * Holds the report's texts as a form, hands them to the shared page painter for painting and PDF
 * writing, and shows a preview window of its own. Fill stores the texts and Content reads them
 * back in the same order. Preview copies them and blocks in a local event loop until its window is
 * destroyed, so the printer and the loop on its stack stay alive for as long as the window's
 * buttons use them.
 */
#include "report.h"

#include "prompts.h"
#include "reportpage.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace quintora {


TfrmReport::TfrmReport(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Quintora - Soluciones"));
    // Created hidden, as a top-level window of its own when given a parent.
    hide();
}

void TfrmReport::Fill(const ReportContent &content)
{
    qrlFuncion = content.funcion;
    qrmVerdad = content.verdad;
    qrmSOP = content.sop;
    qrmPOS = content.pos;
    qrmKarnaugh = content.karnaugh;
    qrmNAND = content.nand;
}

ReportContent TfrmReport::Content() const
{
    // The order follows ReportContent's members: funcion, verdad, sop, pos, karnaugh, nand.
    return {qrlFuncion, qrmVerdad, qrmSOP, qrmPOS, qrmKarnaugh, qrmNAND};
}

void TfrmReport::Paint(QPainter &painter, QPagedPaintDevice &device, const QDateTime &produced) const
{
    PaintReportPage(painter, device, Content(), produced);
}

bool TfrmReport::WritePdf(const QString &path, QString *error) const
{
    return WriteReportPdf(path, Content(), error);
}

void TfrmReport::Preview(QWidget *owner)
{
    // On this function's stack: the Imprimir button holds it by reference, which is sound only
    // because this function blocks until the window is gone.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setFullPage(true);
    // Taken once, so every repaint of the preview shows the same time.
    const QDateTime produced = QDateTime::currentDateTime();
    // The page as it is now: a later Imprimir fills this form again while
    // this window may still be open, and must not change what it shows or saves.
    const ReportContent content = Content();

    auto *window = new QWidget(owner, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Quintora - Soluciones"));
    // As large as it was designed, but never larger than the screen's free
    // area (less room for the window's frame): the whole page stays in view.
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 720, 860);
    // E.g. a free area of 1366x768 gives min(720, 1350) = 720 by min(860, 728) = 728.
    window->resize(std::min(720, room.width() - 16), std::min(860, room.height() - 40));
    auto *preview = new QPrintPreviewWidget(&printer, window);
    preview->setZoomMode(QPrintPreviewWidget::FitInView);
    // The painter reads the copies captured here, never this form, so a later Fill leaves the open
    // preview unchanged.
    connect(preview, &QPrintPreviewWidget::paintRequested, window, [content, produced](QPrinter *p) {
        QPainter painter(p);
        PaintReportPage(painter, *p, content, produced);
    });
    auto *buttons = new QHBoxLayout;
    auto addButton = [&](const QString &text, auto slot) {
        auto *b = new QPushButton(text, window);
        connect(b, &QPushButton::clicked, window, slot);
        buttons->addWidget(b);
        return b;
    };
    addButton(QStringLiteral("Acercar"), [preview] { preview->zoomIn(); });
    addButton(QStringLiteral("Alejar"), [preview] { preview->zoomOut(); });
    addButton(QStringLiteral("Página entera"), [preview] { preview->fitInView(); });
    addButton(QStringLiteral("Imprimir..."), [window, preview, &printer] {
        QPrintDialog dialog(&printer, window);
        if (dialog.exec() == QDialog::Accepted)
            preview->print();
    });
    addButton(QStringLiteral("Guardar PDF..."), [content, window] {
        const QString path = prompts::SaveFileName(window, QStringLiteral("Guardar PDF..."),
                                                   QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf"));
        QString error;
        // An empty path means the save was cancelled and nothing is written; only a failed write
        // shows its error.
        if (!path.isEmpty() && !WriteReportPdf(path, content, &error))
            prompts::Message(window, error);
    });
    buttons->addStretch();
    addButton(QStringLiteral("Cerrar"), [window] { window->close(); });
    // Escape closes the preview, as it closes a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, window, &QWidget::close);
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(buttons);
    layout->addWidget(preview);

    QEventLoop loop;
    // WA_DeleteOnClose turns any close (Cerrar, Escape, the frame) into destruction, which ends
    // the loop.
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    // Deleted here directly and returned from before the loop starts, since the destruction that
    // would quit it has already happened.
    if (prompts::PreviewShown(window)) { // answered without a person
        delete window;
        return;
    }
    loop.exec();
}

} // namespace quintora
