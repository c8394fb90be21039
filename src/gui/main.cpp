#include "main.h"

#include "about.h"
#include "nomvar.h"
#include "prompts.h"
#include "report.h"
#include "style.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QShortcut>

namespace quintora {

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Quintora"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(937, 656);
    move(203, 37);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Hex(0xFDFECF));
    setPalette(pal);
    setFont(LayoutFont(QStringLiteral("MS Sans Serif"), 11));
    Doc = new FunctionDocument(this);

    SetUpScroll();
    SetUpTopPanel();
    SetUpBody();
    SetUpStatusBar();

    ConnectEvents();
    SetUpKeys();
    ConnectDocument();
    ShowLock(Doc->Locked());
    FormCreate();
}

TForm1::~TForm1() { disconnect(m_focusFollower); }

void TForm1::ConnectEvents()
{
    connect(Image4, &Picture::clicked, this, &TForm1::Image4Click);
    connect(Image1, &Picture::clicked, this, &TForm1::LockClick);
    connect(Lock, &Picture::clicked, this, &TForm1::LockClick);
    connect(Unlock, &Picture::clicked, this, &TForm1::UnlockClick);
    connect(udUno, &UpDown::clicked, this, &TForm1::udUnoClick);
    connect(sbBorrar, &QToolButton::clicked, this, &TForm1::sbBorrarClick);
    connect(sbHazlo, &QToolButton::clicked, this, &TForm1::sbHazloClick);
    connect(sbAbrir, &QToolButton::clicked, this, &TForm1::sbAbrirClick);
    connect(sbSalvar, &QToolButton::clicked, this, &TForm1::sbSalvarClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(sbPrint, &QToolButton::clicked, this, &TForm1::sbPrintClick);
    // A click anywhere in the tree, after the tree has selected what was clicked.
    tvSolu->viewport()->installEventFilter(this);
    sgVerdad->SetDrawCell([this](StringGrid *, QPainter &p, int c, int r, const QRect &rect, CellState s) {
        sgVerdadDrawCell(p, c, r, rect, s);
    });
    sgKarna->SetDrawCell([this](StringGrid *, QPainter &p, int c, int r, const QRect &rect, CellState s) {
        sgKarnaDrawCell(p, c, r, rect, s);
    });
    sgVerdad->SetMouseDown([this](StringGrid *, Qt::MouseButton b, QPoint p) { sgVerdadMouseDown(b, p); });
    sgVerdad->SetMouseUp([this](StringGrid *, Qt::MouseButton b, QPoint p) { sgVerdadMouseUp(b, p); });
    sgKarna->SetMouseUp([this](StringGrid *, Qt::MouseButton b, QPoint p) { sgKarnaMouseUp(b, p); });
    sgKarna->SetDrawOverlay([this](StringGrid *, QPainter &p) { DrawLoops(p); });
    sBarBaja->SetDrawPanel([this](int panel, const QRect &rect) { sBarBajaDrawPanel(panel, rect); });
    sgVerdad->SetKeyPress([this](StringGrid *grid, QKeyEvent *event) { return EditKey(grid, event); });
    sgKarna->SetKeyPress([this](StringGrid *grid, QKeyEvent *event) { return EditKey(grid, event); });
    // Every binding the platform gives undo and redo, and the two usual
    // ones for redo wherever they are not among them.
    QList<QKeySequence> redo = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        if (!redo.contains(key))
            redo << key;
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Undo))
        connect(new QShortcut(key, this), &QShortcut::activated, this, &TForm1::UndoClick);
    for (const QKeySequence &key : redo)
        connect(new QShortcut(key, this), &QShortcut::activated, this, &TForm1::RedoClick);
}

void TForm1::FormCreate()
{
    sBarBaja->SetOwnerDrawn(kPanelProgress, true);
    pBar->setParent(sBarBaja);
    // Flat inside the panel, without a frame of its own.
    pBar->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: transparent; }"
                                       "QProgressBar::chunk { background: #3875D7; }"));
    pBar->show();
    sBarBajaDrawPanel(kPanelProgress, sBarBaja->PanelRect(kPanelProgress));
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
        FollowScreen();
    }
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    FormResize();
}

// The top panel reaches as far as the window's frame would at full size,
// however small the window is shrunk.
void TForm1::FormResize() { SetUp->setFixedWidth(frameGeometry().width() - width() + kBodySize.width() - 5); }

void TForm1::FormShow()
{
    if (udUno->Position() > 8)
        udUno->SetPosition(8);
    if (udUno->Position() < 3)
        udUno->SetPosition(3);
    lblNumVar->setText(QString::number(udUno->Position()));
    lblVersion->setText(QStringLiteral("v." QUINTORA_VERSION));
    lblVersion->adjustSize();
    BuildTables();
    // The start-up selections: the value cell of row 0, where typing writes
    // at once, and the map's first cell.
    sgVerdad->SetCurrentCell(Doc->NumVar() + 1, 1);
    sgKarna->SetCurrentCell(1, 1);
    sgVerdad->setFocus(Qt::OtherFocusReason);
    Doc->SetDataChanged(true);
}

// ---------------------------------------------------------------- editing

void TForm1::sgVerdadMouseDown(Qt::MouseButton button, QPoint point)
{
    if (button != Qt::RightButton)
        return;
    const QPoint cell = sgVerdad->MouseToCell(point);
    if (cell.x() < 0)
        return;
    sgVerdad->SetCurrentCell(cell.x(), cell.y());
}

void TForm1::sgVerdadMouseUp(Qt::MouseButton, QPoint point)
{
    if (Doc->Locked() || sgVerdad->MouseToCell(point).y() <= 0)
        return;
    Doc->WriteRows(SelectedRows(sgVerdad), Doc->Insertion());
}

void TForm1::sgKarnaMouseUp(Qt::MouseButton, QPoint point)
{
    // Every release over the map puts out the lit term.
    Doc->SetLit(QString());
    if (Doc->Locked() || sgKarna->MouseToCell(point).y() <= 0)
        return;
    Doc->WriteRows(SelectedRows(sgKarna), Doc->Insertion());
}

// Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z: the document refuses them while locked.
void TForm1::UndoClick() { Doc->Undo(); }

void TForm1::RedoClick() { Doc->Redo(); }

// ---------------------------------------------------------------- lock, clear, count

void TForm1::UnlockClick()
{
    Doc->SetLocked(!Doc->Locked());
    Unlock->hide();
    Lock->show();
    sbBorrar->hide();
    lblBorrar->hide();
    pBar->setValue(0);
    for (int panel : {kPanelOnes, kPanelDontCares, kPanelTerms})
        sBarBaja->SetPanelText(panel, QString());
}

void TForm1::LockClick()
{
    Doc->SetLocked(!Doc->Locked());
    pBar->setValue(0);
    for (int panel : {kPanelOnes, kPanelDontCares, kPanelTerms})
        sBarBaja->SetPanelText(panel, QString());
    Unlock->show();
    sbBorrar->show();
    lblBorrar->show();
    Lock->hide();
}

void TForm1::udUnoClick()
{
    if (udUno->Position() > 8)
        udUno->SetPosition(8);
    if (udUno->Position() < 3)
        udUno->SetPosition(3);
    // The same count again also starts over with every row empty.
    if (!Doc->SetCount(udUno->Position()))
        udUno->SetPosition(Doc->NumVar());
    else
        ShowSource(QString()); // no longer a file's output
}

void TForm1::sbBorrarClick()
{
    Doc->Clear();
    for (int panel : {kPanelOnes, kPanelDontCares, kPanelTerms})
        sBarBaja->SetPanelText(panel, QString());
}

void TForm1::Image4Click()
{
    if (AboutBox)
        prompts::ShowModal(AboutBox);
}

// ---------------------------------------------------------------- commands

void TForm1::sbHazloClick() { Solve(); }

void TForm1::tvSoluClick() { LightTerm(); }

void TForm1::sbSalvarClick() { Save(); }

void TForm1::sbAbrirClick() { OpenFile(); }

void TForm1::SpeedButton1Click()
{
    if (Lock->isVisibleTo(this)) {
        prompts::Message(this, QStringLiteral("No se pueden cambiar nombres con sistema bloqueado"));
        return;
    }
    // The dialog edits a copy; Ok or not, the names count as changed.
    VarNames names = Doc->Names();
    if (NomVars) {
        NomVars->NomVar = &names;
        prompts::ShowModal(NomVars);
        NomVars->NomVar = nullptr;
    }
    Doc->Rename(names);
}

void TForm1::sbPrintClick()
{
    if (Doc->DataChanged()) {
        prompts::Message(this, kPrintRefusedMessage);
        return;
    }
    if (!frmReport)
        return;
    // The function solved last, as solved; without one (a Resolver refused
    // for want of a 1) the table as it stands, with no sum.
    if (Doc->Solved()) {
        FindSolutionNode(tvSolu, kKarnaughCaption, true);
        frmReport->Fill(BuildReportContent(*Doc->Solved()));
    } else {
        QStringList values, indices;
        for (int m = 0; m < RowCount(Doc->NumVar()); ++m) {
            values << ValueText(m);
            indices << TruthIndexText(m);
        }
        frmReport->Fill(BuildReportContent(Doc->NumVar(), Doc->Names(), values, indices, std::nullopt));
    }
    frmReport->Preview(this);
}

// ---------------------------------------------------------------- window events

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (DropsInput(event) || KeyFilter(watched, event))
        return true;
    if (watched == tvSolu->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        tvSoluClick();
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Mid-solve the window closes when the solve ends, asking then as ever.
    if (m_solving) {
        m_closeAfterSolve = true;
        event->ignore();
        return;
    }
    if (ConfirmDiscard())
        event->accept();
    else
        event->ignore();
}

} // namespace quintora
