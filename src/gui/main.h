// The main window: the handlers of its commands, each delegating to the file
// of its job (layout, grid views, solutions, loops, solving, files, keys,
// screen fit); the function itself lives in the document the window views.
#pragma once

#include "controls.h"
#include "document.h"
#include "model.h"
#include "solver.h"
#include "style.h"

#include <QColor>
#include <QFocusFrame>
#include <QFrame>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPen>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <memory>
#include <optional>

namespace quintora {

class TAboutBox;
class TNomVars;
class TfrmReport;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The function being edited, its lock, solutions, lit term and history.
    FunctionDocument *Doc = nullptr;

    TAboutBox *AboutBox = nullptr;
    TNomVars *NomVars = nullptr;
    TfrmReport *frmReport = nullptr;

    // Where the cover search draws from: reseeded from the clock before every
    // draw; tests put a seeded one here.
    std::unique_ptr<RandomSource> Random = std::make_unique<ClockRandom>();
    // Search nodes the exact step may take, when positive; tests set a few
    // to see a result that stops short of its proof.
    long ExactNodeLimit = 0;

    // Every control sits on the body, at its fixed size; the window shows it
    // whole, or scrolls it on a screen too small for it.
    static constexpr QSize kBodySize{937, 656};
    QWidget *Body = nullptr;
    // Shrinks the window to the free area of a screen smaller than it, and
    // gives it back its whole size on one large enough.
    void FitToScreen(const QRect &available);

    // Controls, as the layout names them.
    QFrame *SetUp;
    Picture *Image2, *Image4, *Image1, *Lock, *Unlock;
    QLabel *lblVersion, *Label8, *Label9, *Label4, *Label6, *Label1, *lblNumVar, *Label2, *lblBorrar, *Label3, *Label5;
    QToolButton *sbAbrir, *sbSalvar, *sbHazlo, *SpeedButton1, *sbBorrar, *sbPrint;
    QFrame *Bevel1;
    UpDown *udUno;
    QRadioButton *rbPon0, *rbPon1, *rbPonX;
    QFrame *bVerdad;
    QLabel *lblVerdad, *lblTag2, *lblTag1, *lblKarna, *Label7;
    StringGrid *sgVerdad, *sgKarna;
    QTreeWidget *tvSolu;
    StatusBar *sBarBaja;
    QProgressBar *pBar;
    QList<QIcon> Imagenes;

    // What a minimal form's branch says when the exact search stopped at its
    // limit: the form is the best found, not proven minimal.
    static inline const QString kUnprovenNote = QString::fromUtf8(
        "No se ha demostrado que sea mínima: la búsqueda exacta llegó a su límite. Es la mejor encontrada.");

    // Status bar panels: captions at the even ones, values at these.
    enum Panel { kPanelOnes = 1, kPanelDontCares = 3, kPanelTerms = 5, kPanelProgress = 7 };

    void BuildTables();
    // The first node, in tree order, whose caption equals `caption` when the
    // letters a to z of both are put in upper case.
    static QTreeWidgetItem *FindSolutionNode(QTreeWidget *tree, const QString &caption, bool makeVisible);
    // The pen of the k-th loop of a branch drawn whole, and its colour's name.
    static QPen LoopPen(int k);
    static QString LoopColourName(int k);

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormResize();
    void sBarBajaDrawPanel(int panel, const QRect &rect);
    void sgVerdadDrawCell(QPainter &painter, int column, int row, const QRect &rect, CellState state);
    void sgKarnaDrawCell(QPainter &painter, int column, int row, const QRect &rect, CellState state);
    void sgVerdadMouseDown(Qt::MouseButton button, QPoint point);
    void sgVerdadMouseUp(Qt::MouseButton button, QPoint point);
    void sgKarnaMouseUp(Qt::MouseButton button, QPoint point);
    void UnlockClick();
    void LockClick();
    void sbBorrarClick();
    void udUnoClick();
    void Image4Click();
    // `quintora FILE`: the arguments after the program's name; the first
    // names a file to open as Abrir would.
    void OpenArguments(const QStringList &arguments);
    void sbHazloClick();
    void sbAbrirClick();
    void sbSalvarClick();
    void SpeedButton1Click();
    void sbPrintClick();
    void tvSoluClick();
    // Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z. Refused while the lock refuses edits.
    void UndoClick();
    void RedoClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetUpTopPanel();
    void SetUpBody();
    void SetUpStatusBar();
    void ConnectEvents();
    // The commands' keys, the tab chain and the focus frame.
    void SetUpKeys();
    // Return on a button or the tree, and Tab into a grid; true when taken.
    bool KeyFilter(QObject *watched, QEvent *event);
    static QString KeyText(const QKeySequence &key);
    void SetUpScroll();
    void FollowScreen();
    void RefitToScreen();
    void PlaceTag1();
    // The views of the document: they follow its signals, and nothing else
    // writes a value into a grid.
    void ConnectDocument();
    void ShowValues(const QList<int> &rows);
    void ShowCount(int n);
    void ShowLock(bool locked);
    void ShowSolved();
    void ShowSource(const QString &text);
    // Abrir: asks before unsaved work is lost, then reads the file chosen;
    // of a PLA file of several outputs, the one the user picks.
    void OpenFile();
    void OpenPath(const QString &path);
    // Guardar: true when the file was written.
    bool Save();
    // Asks before unsaved work would be lost; false when the user stops.
    bool ConfirmDiscard();
    void ShowNames();
    bool EditKey(StringGrid *grid, QKeyEvent *event);
    // The rows of the value cells selected in either grid.
    QList<int> SelectedRows(StringGrid *grid) const;
    void ShowSolutions(const SolvedFunction &solved);
    void FitSolutionsColumn();
    void LightTerm();
    void SetUpCopy();
    void CopyFormula(bool latex);
    // The loops of a whole branch, their legend and the cells' descriptions.
    static QIcon LoopIcon(int k);
    void DrawLoops(QPainter &painter);
    bool TintRow(QPainter &painter, const QRect &rect, int m, QColor background);
    void ShowLoopLegend();
    void DescribeLitCells();
    // A branch item's data: true for a branch of sums.
    static constexpr int kSumsRole = Qt::UserRole + 1;
    void Solve();
    // The truth table's value cell text of row m: "  1", or empty.
    QString ValueText(int m) const;
    void Inform(const QString &text);
    void ShowProgress(const SearchProgress &progress);
    // Resolver's work, in a thread of its own while this window keeps
    // painting and its progress bar moving; input that arrives meanwhile is
    // dropped, not queued to run another solve afterwards.
    SolvedFunction SolveInBackground(const RowValues &values);
    bool DropsInput(QEvent *event) const;
    bool m_solving = false;
    bool m_closeAfterSolve = false; // the window was asked to close mid-solve
    bool m_shown = false;
    QList<QWidget *> m_pressables; // the picture buttons the keyboard presses
    QFocusFrame *m_focusFrame = nullptr;
    // The application's focus changes reach the window until its destructor
    // cuts them off: they come while its children are being deleted, after
    // the window's own members are gone.
    QMetaObject::Connection m_focusFollower;
    QScrollArea *m_scroll = nullptr;
    QTreeWidgetItem *m_loopBranch = nullptr;   // the branch whose loops are drawn
    QTreeWidgetItem *m_legendBranch = nullptr; // the branch whose terms show their colours
    QString m_litCaption;                      // the term lit alone
};

} // namespace quintora
