// The main window's layout: the controls where they stand, and the grids,
// tags and frames sized for the count.
#include "main.h"

#include "style.h"

#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QScrollBar>
#include <numeric>

namespace quintora {

namespace {

// Makes a 53×53 tool button with a 40×40 icon. NoFocus keeps a click from taking keyboard focus,
// so it stays with whatever widget held it, such as the grids where typing edits cells.
QToolButton *NewButton(QWidget *parent, const QString &glyph, int x, int y)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(glyph));
    button->setIconSize(QSize(40, 40));
    button->setGeometry(x, y, 53, 53);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// What a screen reader says, what a tool tip shows, and what tests find.
void Name(QWidget *widget, const char *objectName, const QString &name)
{
    // The object name is what findChild and tests look up. The same text serves both as the
    // accessible name and as the tool tip.
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setAccessibleName(name);
    widget->setToolTip(name);
}

QRadioButton *NewRadio(QWidget *parent, const QString &text, int x, int y, int w, int h)
{
    auto *radio = new QRadioButton(text, parent);
    radio->setFont(LayoutFont(QStringLiteral("Denmark"), 11));
    radio->setGeometry(x, y, w, h);
    return radio;
}

} // namespace

// The panel of commands along the top: captions, buttons, the spinner, the
// insertion mode and the padlocks.
void TForm1::SetUpTopPanel()
{
    // This one font is shared by every caption label over the buttons in the top panel.
    const QFont caption = LayoutFont(QStringLiteral("Agency FB"), 16);
    SetUp = new QFrame(Body);
    SetUp->setGeometry(0, 0, 937, 85);
    SetUp->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetUp->setLineWidth(2);
    Image2 = new Picture(QStringLiteral(":/icons/banner.svg"), QSize(269, 77), SetUp);
    Image2->move(4, 4);
    lblVersion = NewLabel(SetUp, QStringLiteral("v.0.0"), 240, 60, LayoutFont(QStringLiteral("Haettenschweiler"), 12));
    Image4 = new Picture(QStringLiteral(":/icons/info.svg"), QSize(21, 21), SetUp);
    Image4->move(272, 56);
    Image4->setCursor(Qt::PointingHandCursor);
    Label8 = NewLabel(SetUp, QStringLiteral("Abrir"), 320, 4, caption);
    sbAbrir = NewButton(SetUp, QStringLiteral(":/icons/open.svg"), 304, 24);
    Label9 = NewLabel(SetUp, QStringLiteral("Guardar"), 376, 4, caption);
    sbSalvar = NewButton(SetUp, QStringLiteral(":/icons/save.svg"), 368, 24);
    Label4 = NewLabel(SetUp, QStringLiteral("Resolver"), 440, 4, caption);
    sbHazlo = NewButton(SetUp, QStringLiteral(":/icons/solve.svg"), 432, 24);
    Label6 = NewLabel(SetUp, QStringLiteral("Nom. Vars."), 496, 4, caption);
    SpeedButton1 = NewButton(SetUp, QStringLiteral(":/icons/names.svg"), 496, 24);
    Label1 = NewLabel(SetUp, QString::fromUtf8("Nº Variables"), 564, 4, caption);
    Bevel1 = new QFrame(SetUp);
    Bevel1->setGeometry(564, 24, 57, 52);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The initial "4" matches the spinner's starting position set below. FormShow later clamps
    // that position to 3..8 and rewrites this label.
    lblNumVar = NewLabel(SetUp, QStringLiteral("4"), 572, 32, LayoutFont(QStringLiteral("Denmark"), 32), Hex(0x008000));
    udUno = new UpDown(SetUp);
    udUno->setGeometry(600, 36, 13, 29);
    // The range allows 0..100, but udUnoClick and FormShow clamp the position back to 3..8.
    udUno->SetRange(0, 100);
    udUno->SetPosition(4);
    Label2 = NewLabel(SetUp, QStringLiteral("Click-Insertar"), 636, 4, caption);
    Image1 = new Picture(QStringLiteral(":/icons/mouse.svg"), QSize(37, 37), SetUp);
    Image1->move(636, 28);
    rbPon0 = NewRadio(SetUp, QStringLiteral("0"), 672, 24, 41, 17);
    rbPon1 = NewRadio(SetUp, QStringLiteral(" 1"), 672, 40, 33, 17);
    rbPonX = NewRadio(SetUp, QStringLiteral("X"), 672, 56, 37, 17);
    // The panel starts with " 1" as the checked insertion choice.
    rbPon1->setChecked(true);
    lblBorrar = NewLabel(SetUp, QStringLiteral("Borrar"), 724, 4, caption);
    sbBorrar = NewButton(SetUp, QStringLiteral(":/icons/eraser.svg"), 716, 24);
    Label3 = NewLabel(SetUp, QStringLiteral("Imprimir"), 792, 4, caption);
    sbPrint = NewButton(SetUp, QStringLiteral(":/icons/print.svg"), 784, 24);
    Label5 = NewLabel(SetUp, QStringLiteral("Bloqueo"), 868, 4, caption);
    Lock = new Picture(QStringLiteral(":/icons/lock_closed.svg"), QSize(49, 49), SetUp);
    Lock->move(860, 24);
    // Only one padlock is visible at a time: LockClick and UnlockClick swap them.
    // SpeedButton1Click treats a visible Lock as meaning the document is locked.
    Lock->hide();
    Unlock = new Picture(QStringLiteral(":/icons/lock_open.svg"), QSize(57, 53), SetUp);
    Unlock->move(864, 24);
    // Image1, Lock and Unlock are all connected to lock handlers in ConnectEvents, so each gets
    // the pointing-hand cursor that marks it as clickable.
    for (Picture *p : {Image1, Lock, Unlock})
        p->setCursor(Qt::PointingHandCursor);
    // Each caption ends a few pixels before the next one begins.
    const std::pair<QLabel *, int> captions[] = {{Label8, 376}, {Label9, 440}, {Label4, 496}, {Label6, 564},
                                                 {Label1, 636}, {Label2, 724}, {lblBorrar, 792}, {Label3, 868},
                                                 {Label5, 932}};
    // Each caption's width runs from its own x to 4 px short of the next caption. For example,
    // Label8 at 320 with the next at 376 gets 376 − 320 − 4 = 52; Label5 at 868 gets 932 − 868 − 4
    // = 60 inside the 937-wide panel.
    for (const auto &[label, next] : captions)
        FitCaption(label, next - label->x() - 4);
    Name(sbAbrir, "sbAbrir", QStringLiteral("Abrir"));
    Name(sbSalvar, "sbSalvar", QStringLiteral("Guardar"));
    Name(sbHazlo, "sbHazlo", QStringLiteral("Resolver"));
    Name(SpeedButton1, "SpeedButton1", QStringLiteral("Nom. Vars."));
    Name(sbBorrar, "sbBorrar", QStringLiteral("Borrar"));
    Name(sbPrint, "sbPrint", QStringLiteral("Imprimir"));
    Name(udUno, "udUno", QString::fromUtf8("Nº Variables"));
    Name(Image1, "Image1", QStringLiteral("Click-Insertar"));
    Name(Image2, "Image2", QStringLiteral("Quintora"));
    Name(Image4, "Image4", QStringLiteral("Acerca de Quintora"));
    // Each padlock is named for what a click on it does, so the closed Lock says "Desbloquear".
    Name(Lock, "Lock", QStringLiteral("Desbloquear"));
    Name(Unlock, "Unlock", QStringLiteral("Bloquear"));
    Name(rbPon0, "rbPon0", QStringLiteral("Insertar 0"));
    Name(rbPon1, "rbPon1", QStringLiteral("Insertar 1"));
    Name(rbPonX, "rbPonX", QStringLiteral("Insertar X"));
}

// The truth table, the map with its tags, and the solutions tree.
void TForm1::SetUpBody()
{
    // This sunken frame sits 4 px outside sgVerdad on every side. BuildTables resizes it to the
    // grid's size plus 8.
    bVerdad = new QFrame(Body);
    bVerdad->setGeometry(8, 116, 241, 513);
    bVerdad->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblVerdad = NewLabel(Body, QStringLiteral("Tabla Verdad"), 88, 92, LayoutFont(QStringLiteral("Agency FB"), 19, true));
    sgVerdad = new StringGrid(0, Body);
    sgVerdad->setGeometry(12, 120, 233, 505);
    sgVerdad->setFont(LayoutFont(QStringLiteral("Agency FB"), 13, true));
    // BuildTables sizes the table assuming these 21 px rows and header: 21 × (rows + 1) + 2.
    sgVerdad->horizontalHeader()->setDefaultSectionSize(21);
    sgVerdad->horizontalHeader()->setFixedHeight(21);
    sgVerdad->verticalHeader()->setDefaultSectionSize(21);
    lblTag2 = NewLabel(Body, QStringLiteral("defg"), 288, 96, LayoutFont(QStringLiteral("Agency FB"), 16, true), Hex(0x000080));
    // Right-aligned, and its x is set by PlaceTag1 so its right edge stays at 280, just left of
    // the map at 284, whatever the text's width.
    lblTag1 = NewLabel(Body, QStringLiteral("abcd"), 0, 120, LayoutFont(QStringLiteral("Agency FB"), 16, true), Hex(0x000080));
    lblTag1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    PlaceTag1();
    lblKarna = NewLabel(Body, QStringLiteral("Tabla Karnaugh"), 424, 92, LayoutFont(QStringLiteral("Agency FB"), 19, true));
    sgKarna = new StringGrid(1, Body);
    sgKarna->setGeometry(284, 116, 461, 461);
    sgKarna->setFont(LayoutFont(QStringLiteral("Arial Narrow"), 11));
    // BuildTables computes the map's fixed size from these 27 px cells and headers: 27 × (cells +
    // 1) + 3.
    sgKarna->horizontalHeader()->setDefaultSectionSize(27);
    sgKarna->horizontalHeader()->setFixedHeight(27);
    sgKarna->verticalHeader()->setDefaultSectionSize(27);
    sgKarna->verticalHeader()->setFixedWidth(27);
    Label7 = NewLabel(Body, QStringLiteral("Soluciones"), 816, 92, LayoutFont(QStringLiteral("Agency FB"), 19, true));
    tvSolu = new QTreeWidget(Body);
    tvSolu->setGeometry(764, 116, 165, 513);
    tvSolu->setHeaderHidden(true);
    tvSolu->setIndentation(19);
    tvSolu->setUniformRowHeights(true); // hundreds of terms lay out at once
    tvSolu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvSolu->setFont(LayoutFont(QStringLiteral("Agency FB"), 15));
    tvSolu->setIconSize(QSize(16, 16));
    // Long terms are never cut: the column is as wide as its widest caption
    // and the tree scrolls sideways; each term's tool tip holds it whole.
    tvSolu->setTextElideMode(Qt::ElideNone);
    tvSolu->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With no stretch, the column's width follows its content rather than the viewport, which is
    // what lets the horizontal scroll bar appear. FitSolutionsColumn recomputes that width
    // whenever a branch opens or closes.
    tvSolu->header()->setStretchLastSection(false);
    connect(tvSolu, &QTreeWidget::expanded, this, &TForm1::FitSolutionsColumn);
    connect(tvSolu, &QTreeWidget::collapsed, this, &TForm1::FitSolutionsColumn);
    {
        QPalette p = tvSolu->palette();
        p.setColor(QPalette::Base, Hex(0xC0DCC0));
        p.setColor(QPalette::Text, Hex(0x0000FF));
        tvSolu->setPalette(p);
    }
    // The order fixes the indexes used elsewhere: 0 for a term, 1 for a branch, 2 for a maxterm.
    // ShowLoopLegend restores index 2 for branches of sums and index 0 otherwise.
    for (const char *image : {":/icons/tree_term.svg", ":/icons/tree_branch.svg", ":/icons/tree_maxterm.svg"})
        Imagenes << QIcon(QString::fromLatin1(image));

    Name(sgVerdad, "sgVerdad", QStringLiteral("Tabla Verdad"));
    Name(sgKarna, "sgKarna", QStringLiteral("Tabla Karnaugh"));
    Name(tvSolu, "tvSolu", QStringLiteral("Soluciones"));
}

// The status bar's panels and the progress bar that sits in the last one.
void TForm1::SetUpStatusBar()
{
    // The bar takes the window's bottom 19 px: 637 + 19 = 656, the fixed window height.
    sBarBaja = new StatusBar(Body);
    sBarBaja->setGeometry(0, 637, 937, 19);
    // An empty text builds the eight standard panels with no source panel. The bar must already
    // exist, since ShowSource reads and rewrites its panels.
    ShowSource(QString());
    // The progress bar is created here but only placed for now. FormCreate moves it into sBarBaja,
    // and sBarBajaDrawPanel then fits it to the progress panel.
    pBar = new QProgressBar(Body);
    pBar->setGeometry(512, 616, 150, 17);
    pBar->setRange(0, 100);
    pBar->setValue(0);
    pBar->setTextVisible(false);
}

// Which output of which file the window shows, in a panel of its own after
// the progress bar's (shortened for it); none for a function of its own.
void TForm1::ShowSource(const QString &text)
{
    // Label panels alternate with the value panels that follow them. Rebuilding the list would
    // blank the values, so the loop below copies the current text of every second panel, from
    // kPanelOnes up to kPanelProgress, into the new list.
    QList<StatusBar::Panel> panels{
        {QString::fromUtf8("Número de 1's:"), 85, Qt::AlignLeft},
        {QString(), 30, Qt::AlignHCenter},
        {QString::fromUtf8("Número de X's:"), 85, Qt::AlignLeft},
        {QString(), 30, Qt::AlignHCenter},
        {QString::fromUtf8("Nº Términos solución:"), 125, Qt::AlignLeft},
        {QString(), 30, Qt::AlignHCenter},
        {QString::fromUtf8("Cálculos %"), 65, Qt::AlignLeft},
        {QString(), 50, Qt::AlignLeft},
    };
    for (int i = kPanelOnes; i < kPanelProgress; i += 2)
        panels[i].text = sBarBaja->PanelText(i);
    // When there is a source, the last panel (the progress panel) gets a width of 170, and the
    // text is appended as a new final panel 50 wide.
    if (!text.isEmpty()) {
        panels.last().width = 170;
        panels.append({text, 50, Qt::AlignLeft});
    }
    sBarBaja->SetPanels(panels);
    // This is set again after each SetPanels, so the rebuilt progress panel is still drawn through
    // sBarBajaDrawPanel.
    sBarBaja->SetOwnerDrawn(kPanelProgress, true);
    sBarBaja->setAccessibleDescription(text);
}

// This handles only the progress panel, fitting pBar into it with 15 px left free on the right; a
// 170-wide panel gives a 155-wide bar. The geometry is set only when it differs, so a repaint does
// not move the bar again.
void TForm1::sBarBajaDrawPanel(int panel, const QRect &rect)
{
    if (panel != kPanelProgress)
        return;
    const QRect bar(rect.left(), rect.top(), rect.width() - 15, rect.height());
    if (pBar->geometry() != bar)
        pBar->setGeometry(bar);
}

void TForm1::PlaceTag1()
{
    lblTag1->adjustSize();
    // The right edge is pinned at x = 280, so a 40 px wide tag goes to x = 240.
    lblTag1->move(280 - lblTag1->width(), 120);
}

void TForm1::BuildTables()
{
    const int n = Doc->NumVar(), R = MapRowVars(n), C = MapColVars(n);
    const int rows = 1 << n;

    // Column 0 holds the index, columns 1..n the variable bits and column n + 1 the value. Row 0
    // is the header.
    sgVerdad->SetSize(n + 2, rows + 1);
    // For n = 4: width 21 × 4 + 62 = 146, minus 17 for the scroll bar that is switched off, giving
    // 129; height 21 × 17 + 2 = 359. For n = 5, 33 rows would need 695 px, so the height stays 500
    // and the table scrolls.
    int width = 21 * n + 62;
    int height = 500;
    if (n <= 4) {
        // Every row and the header, inside the one-pixel frame: no room is
        // left to scroll into.
        height = 21 * (rows + 1) + 2;
        width -= 17;
        sgVerdad->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        sgVerdad->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    sgVerdad->setFixedSize(width, height);
    for (int m = 0; m < rows; ++m) {
        for (int c = 1; c <= n; ++c)
            sgVerdad->SetCell(c, m + 1, TruthBitText(m, c, n));
        sgVerdad->SetCell(0, m + 1, TruthIndexText(m));
    }

    // This gives one header row and one header column plus 2^C columns by 2^R rows. With C = 2
    // that is 5 columns, 27 × 5 + 3 = 138 px wide.
    sgKarna->SetSize((1 << C) + 1, (1 << R) + 1);
    sgKarna->setFixedSize(27 * ((1 << C) + 1) + 3, 27 * ((1 << R) + 1) + 3);
    for (int j = 0; j < (1 << C); ++j)
        sgKarna->SetCell(j + 1, 0, MapHeaderText(j, C));
    for (int i = 0; i < (1 << R); ++i)
        sgKarna->SetCell(0, i + 1, MapHeaderText(i, R));
    // The header row must exist, which SetSize above ensures, before the names are written.
    // ShowValues then receives every index 0..rows − 1 so that all cells get filled.
    ShowNames();
    QList<int> all(rows);
    std::iota(all.begin(), all.end(), 0);
    ShowValues(all);
    // A new map lights no term (the document has put it out), and both grids
    // start at their first row.
    sgKarna->RepaintAll();
    for (StringGrid *grid : {sgVerdad, sgKarna}) {
        grid->verticalScrollBar()->setValue(0);
        grid->horizontalScrollBar()->setValue(0);
    }

    lblVerdad->move(10 * n, lblVerdad->y());
    // This uses integer division: n = 3 or 4 gives 330, n = 5 or 6 gives 405, and n = 7 or 8 gives
    // 480.
    lblKarna->move(330 + 75 * ((n - 3) / 2), lblKarna->y());
    // The frame keeps its 4 px margin around the grid's new fixed size.
    bVerdad->setFixedSize(sgVerdad->width() + 8, sgVerdad->height() + 8);
    FormResize();
}

// The names on the truth table's header and the map's tags.
void TForm1::ShowNames()
{
    const int n = Doc->NumVar();
    const VarNames &names = Doc->Names();
    for (int i = 0; i < n; ++i)
        sgVerdad->SetCell(i + 1, 0, TruthHeaderText(i + 1, n, names));
    // Column n + 1 is the value column, whose header is also built by TruthHeaderText.
    sgVerdad->SetCell(n + 1, 0, TruthHeaderText(n + 1, n, names));
    lblTag1->setText(MapRowTag(n, names));
    lblTag2->setText(MapColTag(n, names));
    // Both tags are resized to their new text. PlaceTag1 then re-pins lblTag1's right edge,
    // because its width may have changed.
    lblTag2->adjustSize();
    PlaceTag1();
}

} // namespace quintora
