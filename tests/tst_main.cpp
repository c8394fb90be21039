// The main window's grids edited as a user edits them, offscreen: drags,
// clicks and right clicks on both grids, the insertion-mode buttons, the
// spinner, the padlocks and the mouse picture, Clear, and the tables rebuilt
// for every count; what the user sees is read back from the cells, the
// controls and grabbed pixels.
#include "main_helpers.h"

#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

using namespace quintora;
using namespace quintora::testing;

class TestMain : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dragOverRowsThreeToSix();
    void truthTableSelections_data();
    void truthTableSelections();
    void truthTableRightClicks_data();
    void truthTableRightClicks();
    void headerReleases_data();
    void headerReleases();
    void mapSelections_data();
    void mapSelections();
    void mapRightAndMiddleClicksWriteTheSelection();
    void mapRightClickAfterATermWritesNothing();
    void randomEditsKeepGridsAgreeing_data();
    void randomEditsKeepGridsAgreeing();

    void lockedRefusesEverything();
    void lockThenUnlockRestoresStart_data();
    void lockThenUnlockRestoresStart();
    void mousePictureTogglesTwice();
    void mousePictureThenOpenPadlock();
    void spinner_data();
    void spinner();
    void clearAfterEdits();
    void tablesForEveryCount_data();
    void tablesForEveryCount();
};

// ------------------------------------------------------------------ fixture

void TestMain::initTestCase() { SetUpTestCase(); }
void TestMain::init() { OpenWindow(); }
void TestMain::cleanup() { CloseWindow(); }

// ------------------------------------------------------------------ editing

void TestMain::dragOverRowsThreeToSix()
{
    form->Doc->SetDataChanged(false);
    Drag(form->sgVerdad, {5, 4}, {5, 7});
    QVERIFY(form->Doc->DataChanged());
    CHECK(CheckValues({{3, "1"}, {4, "1"}, {5, "1"}, {6, "1"}}));
    // Index 3 sits in map row 1, column 3; indices 4, 5, 6 in map row 2,
    // columns 1, 2 and 4.
    QStringList map;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            map << form->sgKarna->Cell(c, r);
    QCOMPARE(map, QStringList({"", "", "1", "", //
                               "1", "1", "", "1", //
                               "", "", "", "", //
                               "", "", "", ""}));
    // The dragged range is shown selected, its neighbours are not.
    const QImage image = form->sgVerdad->grab().toImage();
    const QColor highlight = form->sgVerdad->palette().color(QPalette::Highlight);
    for (int r = 4; r <= 7; ++r)
        QCOMPARE(Background(image, form->sgVerdad, 5, r), highlight);
    QCOMPARE(Background(image, form->sgVerdad, 5, 3), QColor(0xEE, 0xFF, 0xDD));
    QCOMPARE(Background(image, form->sgVerdad, 5, 8), QColor(0xEE, 0xFF, 0xDD));
}

void TestMain::truthTableSelections_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<Indices>("written");

    QTest::newRow("value column upwards") << QPoint(5, 7) << QPoint(5, 4) << "X" << Indices{3, 4, 5, 6};
    QTest::newRow("one value cell") << QPoint(5, 16) << QPoint(5, 16) << "0" << Indices{15};
    QTest::newRow("bit column to value column") << QPoint(1, 2) << QPoint(5, 4) << "1" << Indices{1, 2, 3};
    QTest::newRow("index column to value column") << QPoint(0, 10) << QPoint(5, 13) << "0" << Indices{9, 10, 11, 12};
    // The selection, not where the button goes up, decides: this one still
    // ends in the value column.
    QTest::newRow("value column leftwards to a bit") << QPoint(5, 3) << QPoint(2, 5) << "X" << Indices{2, 3, 4};
    QTest::newRow("ends left of the value column") << QPoint(0, 2) << QPoint(4, 5) << "1" << Indices{};
    QTest::newRow("one bit cell") << QPoint(3, 9) << QPoint(3, 9) << "1" << Indices{};
    QTest::newRow("whole value column") << QPoint(5, 1) << QPoint(5, 16) << "0"
                                        << Indices{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
}

void TestMain::truthTableSelections()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, mode);
    QFETCH(Indices, written);

    QStringList before;
    for (int r = 0; r <= 16; ++r)
        for (int c = 0; c <= 4; ++c)
            before << form->sgVerdad->Cell(c, r);
    CHECK(SetMode(mode));
    form->Doc->SetDataChanged(false);
    Drag(form->sgVerdad, from, to);

    // Every release over a data row marks the table changed, written or not.
    QVERIFY(form->Doc->DataChanged());
    QMap<int, QString> expected;
    for (int m : written)
        expected[m] = mode;
    CHECK(CheckValues(expected));
    QStringList after;
    for (int r = 0; r <= 16; ++r)
        for (int c = 0; c <= 4; ++c)
            after << form->sgVerdad->Cell(c, r);
    QCOMPARE(after, before);
}

void TestMain::truthTableRightClicks_data()
{
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("button");
    QTest::addColumn<Indices>("zeroed");
    QTest::addColumn<QRect>("selection"); // left, top, right, bottom as x, y, right, bottom

    QTest::newRow("right: value cell inside the selection")
        << QPoint(5, 4) << int(Qt::RightButton) << Indices{3} << QRect(QPoint(5, 4), QPoint(5, 4));
    QTest::newRow("right: value cell outside the selection")
        << QPoint(5, 12) << int(Qt::RightButton) << Indices{11} << QRect(QPoint(5, 12), QPoint(5, 12));
    QTest::newRow("right: bit cell") << QPoint(2, 4) << int(Qt::RightButton) << Indices{}
                                     << QRect(QPoint(2, 4), QPoint(2, 4));
    QTest::newRow("right: index cell") << QPoint(0, 4) << int(Qt::RightButton) << Indices{}
                                       << QRect(QPoint(0, 4), QPoint(0, 4));
    // Only the right button moves the selection; a middle click writes the
    // selection it finds.
    QTest::newRow("middle: on a bit cell") << QPoint(2, 12) << int(Qt::MiddleButton)
                                           << Indices{0, 1, 2, 3, 4, 5, 6, 7} << QRect(QPoint(5, 1), QPoint(5, 8));
}

// A right click acts on the cell under the pointer alone, whatever was
// selected before.
void TestMain::truthTableRightClicks()
{
    QFETCH(QPoint, cell);
    QFETCH(int, button);
    QFETCH(Indices, zeroed);
    QFETCH(QRect, selection);

    Drag(form->sgVerdad, {5, 1}, {5, 8});
    CHECK(SetMode("0"));
    form->Doc->SetDataChanged(false);
    Click(form->sgVerdad, cell, Qt::MouseButton(button));

    QVERIFY(form->Doc->DataChanged());
    QMap<int, QString> expected;
    for (int m = 0; m < 8; ++m)
        expected[m] = "1";
    for (int m : zeroed)
        expected[m] = "0";
    CHECK(CheckValues(expected));
    const GridRect sel = form->sgVerdad->Selection();
    QCOMPARE(QRect(QPoint(sel.Left, sel.Top), QPoint(sel.Right, sel.Bottom)), selection);
}

void TestMain::headerReleases_data()
{
    QTest::addColumn<bool>("map");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("button");

    QTest::newRow("truth: click on \" =\"") << false << QPoint(5, 0) << QPoint(5, 0) << int(Qt::LeftButton);
    QTest::newRow("truth: click above the index column") << false << QPoint(0, 0) << QPoint(0, 0) << int(Qt::LeftButton);
    QTest::newRow("truth: right click on \" =\"") << false << QPoint(5, 0) << QPoint(5, 0) << int(Qt::RightButton);
    QTest::newRow("truth: drag up into the header") << false << QPoint(5, 6) << QPoint(5, 0) << int(Qt::LeftButton);
    QTest::newRow("map: click on a column header") << true << QPoint(3, 0) << QPoint(3, 0) << int(Qt::LeftButton);
    QTest::newRow("map: click on the corner") << true << QPoint(0, 0) << QPoint(0, 0) << int(Qt::LeftButton);
    QTest::newRow("map: right click on a column header") << true << QPoint(2, 0) << QPoint(2, 0) << int(Qt::RightButton);
    QTest::newRow("map: drag up into the header") << true << QPoint(4, 3) << QPoint(4, 0) << int(Qt::LeftButton);
}

// A release over a header row writes nothing and leaves the changed flag,
// although the selection before it would have been written.
void TestMain::headerReleases()
{
    QFETCH(bool, map);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, button);

    StringGrid *grid = map ? form->sgKarna : form->sgVerdad;
    if (map)
        Click(grid, {2, 2}); // index 5
    else
        Click(grid, {5, 6}); // index 5
    CHECK(CheckValues({{5, "1"}}));
    CHECK(SetMode("0"));
    form->Doc->SetDataChanged(false);
    form->Doc->SetLit(kTerm);

    if (from != to)
        Drag(grid, from, to);
    else
        Click(grid, from, Qt::MouseButton(button));

    CHECK(CheckValues({{5, "1"}}));
    QVERIFY(!form->Doc->DataChanged());
    // Every release over the map takes a highlighted term away.
    QCOMPARE(form->Doc->Lit(), map ? QString() : kTerm);
}

void TestMain::mapSelections_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<Indices>("written");

    QTest::newRow("2 x 2 over 5, 7, 13, 15") << QPoint(2, 2) << QPoint(3, 3) << "X" << Indices{5, 7, 13, 15};
    QTest::newRow("same, drawn upwards") << QPoint(3, 3) << QPoint(2, 2) << "X" << Indices{5, 7, 13, 15};
    QTest::newRow("one cell in the last row") << QPoint(4, 4) << QPoint(4, 4) << "0" << Indices{10};
    QTest::newRow("row of 12, 13, 15, 14") << QPoint(4, 3) << QPoint(1, 3) << "1" << Indices{12, 13, 14, 15};
    QTest::newRow("column of 1, 5, 13, 9") << QPoint(2, 1) << QPoint(2, 4) << "0" << Indices{1, 5, 9, 13};
    // A release over the header column is over a data row, so accepted.
    QTest::newRow("released over the header column") << QPoint(1, 2) << QPoint(0, 2) << "1" << Indices{4};
}

void TestMain::mapSelections()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, mode);
    QFETCH(Indices, written);

    CHECK(SetMode(mode));
    form->Doc->SetDataChanged(false);
    Drag(form->sgKarna, from, to);

    QVERIFY(form->Doc->DataChanged());
    QMap<int, QString> expected;
    for (int m : written)
        expected[m] = mode;
    CHECK(CheckValues(expected));
}

// The map has no press handler: buttons other than the left one release over
// a cell but write the current selection.
void TestMain::mapRightAndMiddleClicksWriteTheSelection()
{
    Click(form->sgKarna, {3, 4}); // index 11
    CHECK(CheckValues({{11, "1"}}));

    CHECK(SetMode("0"));
    form->Doc->SetDataChanged(false);
    Click(form->sgKarna, {1, 1}, Qt::RightButton);
    QVERIFY(form->Doc->DataChanged());
    CHECK(CheckValues({{11, "0"}}));

    CHECK(SetMode("X"));
    Click(form->sgKarna, {4, 2}, Qt::MiddleButton);
    CHECK(CheckValues({{11, "X"}}));

    // Writing the value a cell already holds still marks the table changed.
    form->Doc->SetDataChanged(false);
    Click(form->sgKarna, {2, 3}, Qt::RightButton);
    QVERIFY(form->Doc->DataChanged());
    CHECK(CheckValues({{11, "X"}}));
}

// A click on a term of the solutions tree leaves the map's selection on its
// corner cell: a right click on the map then writes nothing, yet removes the
// highlight and marks the table changed.
void TestMain::mapRightClickAfterATermWritesNothing()
{
    Click(form->sgKarna, {2, 2}); // index 5
    auto *branch = new QTreeWidgetItem(QStringList("Karnaugh"));
    auto *term = new QTreeWidgetItem(branch, QStringList(QStringLiteral("a") + QChar(0x00B7) + QStringLiteral("b")));
    term->setData(0, Qt::UserRole, QStringLiteral("11--")); // the cells a term lights, as Resolver stores them
    form->tvSolu->addTopLevelItem(branch);
    branch->setExpanded(true);
    const QRect place = form->tvSolu->visualItemRect(term);
    QVERIFY(!place.isEmpty());
    QTest::mouseClick(form->tvSolu->viewport(), Qt::LeftButton, {}, place.center());
    QCOMPARE(form->Doc->Lit(), kTerm);
    const GridRect corner = form->sgKarna->Selection();
    QCOMPARE(QRect(QPoint(corner.Left, corner.Top), QPoint(corner.Right, corner.Bottom)), QRect(0, 0, 1, 1));

    CHECK(SetMode("0"));
    form->Doc->SetDataChanged(false);
    Click(form->sgKarna, {3, 3}, Qt::RightButton);
    QVERIFY(form->Doc->DataChanged());
    QCOMPARE(form->Doc->Lit(), QString());
    CHECK(CheckValues({{5, "1"}}));
    // The header cells keep their texts.
    QCOMPARE(form->sgKarna->Cell(0, 0), QString());
    QCOMPARE(form->sgKarna->Cell(0, 3), QStringLiteral("11"));
    QCOMPARE(form->sgKarna->Cell(3, 0), QStringLiteral("11"));
}

void TestMain::randomEditsKeepGridsAgreeing_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("3 variables") << 3 << 11u;
    QTest::newRow("4 variables") << 4 << 12u;
    QTest::newRow("5 variables") << 5 << 13u;
    QTest::newRow("8 variables") << 8 << 14u;
}

// Whatever the user does, every truth-table value equals its map cell.
void TestMain::randomEditsKeepGridsAgreeing()
{
    QFETCH(int, count);
    QFETCH(quint32, seed);
    CHECK(SetCount(count));
    QRandomGenerator random(seed);
    const QStringList modes = {"0", "1", "X"};

    // A cell the user can reach: headers included, truth-table rows only
    // where the table is scrolled to.
    auto truthCell = [&] {
        StringGrid *t = form->sgVerdad;
        int lastShown = t->rowAt(t->viewport()->height() - 11);
        if (lastShown < 0)
            lastShown = t->rowCount() - 1;
        const int first = t->rowAt(0) + 1, last = lastShown + 1;
        const int row = random.bounded(10) == 0 ? 0 : random.bounded(first, last + 1);
        return QPoint(random.bounded(t->ColCount()), row);
    };
    auto mapCell = [&] {
        StringGrid *k = form->sgKarna;
        return QPoint(random.bounded(k->ColCount()), random.bounded(k->RowCount()));
    };

    int nonEmpty = 0;
    for (int step = 0; step < 80; ++step) {
        CHECK(SetMode(modes[random.bounded(3)]));
        if (form->sgVerdad->verticalScrollBar()->isVisible() && random.bounded(4) == 0)
            form->sgVerdad->verticalScrollBar()->setValue(
                random.bounded(form->sgVerdad->verticalScrollBar()->maximum() + 1));
        const bool map = random.bounded(2) == 1;
        StringGrid *grid = map ? form->sgKarna : form->sgVerdad;
        const QPoint a = map ? mapCell() : truthCell();
        switch (random.bounded(3)) {
        case 0: // a drag from a data cell
            Drag(grid, QPoint(a.x(), std::max(a.y(), 1)), map ? mapCell() : truthCell());
            break;
        case 1:
            Click(grid, a, Qt::RightButton);
            break;
        default:
            Click(grid, a);
            break;
        }
        CheckGridsAgree();
        if (QTest::currentTestFailed()) {
            qWarning("the grids disagree after step %d", step);
            return;
        }
    }
    for (int m = 0; m < (1 << count); ++m)
        nonEmpty += !Value(m).isEmpty();
    QVERIFY2(nonEmpty > 0, "the random edits wrote nothing");
}

// ------------------------------------------------------------------ lock, clear, count

void TestMain::lockedRefusesEverything()
{
    Click(form->sgVerdad, {5, 4}); // index 3
    CHECK(ClickPicture(form->Unlock));
    CHECK(CheckLocked());

    form->Doc->SetDataChanged(false);
    Drag(form->sgVerdad, {5, 1}, {5, 8});
    Click(form->sgVerdad, {5, 10}, Qt::RightButton);
    Drag(form->sgKarna, {1, 1}, {4, 4});
    Click(form->sgKarna, {2, 2}, Qt::RightButton);
    CHECK(CheckValues({{3, "1"}}));
    QVERIFY(!form->Doc->DataChanged());

    // A release over the map still takes a highlighted term away.
    form->Doc->SetLit(kTerm);
    Click(form->sgKarna, {3, 3});
    QCOMPARE(form->Doc->Lit(), QString());
    CHECK(CheckValues({{3, "1"}}));
    QVERIFY(!form->Doc->DataChanged());

    // The spinner is disabled, Clear hidden.
    Spin(1);
    QCOMPARE(form->Doc->NumVar(), 4);
    QCOMPARE(form->lblNumVar->text(), QStringLiteral("4"));
    QVERIFY(!form->sbBorrar->isVisible());
}

void TestMain::lockThenUnlockRestoresStart_data()
{
    QTest::addColumn<bool>("byMousePicture");
    QTest::newRow("closed padlock") << false;
    QTest::newRow("mouse picture") << true;
}

// Locking and releasing again, by the closed padlock or by the mouse picture
// that runs the same command, returns every control to its start state.
void TestMain::lockThenUnlockRestoresStart()
{
    QFETCH(bool, byMousePicture);
    auto fillPanels = [this] {
        form->sBarBaja->SetPanelText(1, "7");
        form->sBarBaja->SetPanelText(3, "2");
        form->sBarBaja->SetPanelText(5, "3");
        form->pBar->setValue(40);
    };
    auto checkPanelsReset = [this] {
        for (int panel : {1, 3, 5})
            QCOMPARE(form->sBarBaja->PanelText(panel), QString());
        QCOMPARE(form->sBarBaja->PanelText(0), QString::fromUtf8("Número de 1's:"));
        QCOMPARE(form->pBar->value(), 0);
    };
    form->Doc->SetDataChanged(false);

    fillPanels();
    CHECK(ClickPicture(form->Unlock));
    CHECK(CheckLocked());
    checkPanelsReset();

    fillPanels();
    CHECK(ClickPicture(byMousePicture ? form->Image1 : form->Lock));
    CHECK(CheckUnlocked());
    checkPanelsReset();
    // The lock does not count as a change of the function.
    QVERIFY(!form->Doc->DataChanged());

    Drag(form->sgVerdad, {5, 2}, {5, 3});
    CHECK(CheckValues({{1, "1"}, {2, "1"}}));
}

// The mouse picture inverts the four controls without touching the padlocks.
void TestMain::mousePictureTogglesTwice()
{
    CHECK(ClickPicture(form->Image1));
    for (QWidget *w : std::initializer_list<QWidget *>{form->udUno, form->rbPon0, form->rbPon1, form->rbPonX})
        QVERIFY(!w->isEnabled());
    QVERIFY(form->Unlock->isVisible());
    QVERIFY(!form->Lock->isVisible());
    QVERIFY(form->sbBorrar->isVisible());
    form->Doc->SetDataChanged(false);
    Drag(form->sgVerdad, {5, 2}, {5, 3});
    CHECK(CheckValues({}));
    QVERIFY(!form->Doc->DataChanged());

    CHECK(ClickPicture(form->Image1));
    CHECK(CheckUnlocked());
    Drag(form->sgVerdad, {5, 2}, {5, 3});
    CHECK(CheckValues({{1, "1"}, {2, "1"}}));
}

// After the mouse picture has disabled the controls, the open padlock turns
// them on again while it shows the closed padlock.
void TestMain::mousePictureThenOpenPadlock()
{
    CHECK(ClickPicture(form->Image1));
    CHECK(ClickPicture(form->Unlock));
    for (QWidget *w : std::initializer_list<QWidget *>{form->udUno, form->rbPon0, form->rbPon1, form->rbPonX})
        QVERIFY(w->isEnabled());
    QVERIFY(form->Lock->isVisible());
    QVERIFY(!form->Unlock->isVisible());
    QVERIFY(!form->sbBorrar->isVisible());
    Click(form->sgKarna, {4, 1}); // index 2
    CHECK(CheckValues({{2, "1"}}));
}

void TestMain::spinner_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("count");
    QTest::newRow("4 up to 5") << QList<int>{1} << 5;
    QTest::newRow("4 down to 3") << QList<int>{-1} << 3;
    QTest::newRow("up at 8 stays 8") << QList<int>{1, 1, 1, 1, 1} << 8;
    QTest::newRow("down at 3 stays 3") << QList<int>{-1, -1} << 3;
    QTest::newRow("8 down to 7") << QList<int>{1, 1, 1, 1, -1} << 7;
}

// Every click rebuilds both grids, discards the values, marks the table
// changed and sets the progress range; the tree keeps its solutions.
void TestMain::spinner()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, count);

    for (int i = 0; i < clicks.size() - 1; ++i)
        Spin(clicks[i]);
    Drag(form->sgVerdad, {form->Doc->NumVar() + 1, 1}, {form->Doc->NumVar() + 1, 3});
    Click(form->sgKarna, {2, 2});
    form->tvSolu->addTopLevelItem(new QTreeWidgetItem(QStringList("Karnaugh")));
    form->sBarBaja->SetPanelText(1, "5");
    form->pBar->setValue(3);
    form->Doc->SetDataChanged(false);

    Spin(clicks.last());

    QCOMPARE(form->Doc->NumVar(), count);
    QCOMPARE(form->lblNumVar->text(), QString::number(count));
    QCOMPARE(form->udUno->Position(), count);
    QVERIFY(form->Doc->DataChanged());
    QCOMPARE(form->pBar->minimum(), 0);
    QCOMPARE(form->pBar->maximum(), 8 << count);
    QCOMPARE(form->pBar->value(), 0);
    CHECK(CheckTexts(count));
    QCOMPARE(form->tvSolu->topLevelItemCount(), 1);
    QCOMPARE(form->sBarBaja->PanelText(1), QStringLiteral("5"));
}

void TestMain::clearAfterEdits()
{
    CHECK(SetMode("X"));
    Drag(form->sgVerdad, {5, 1}, {5, 5});
    CHECK(SetMode("0"));
    Drag(form->sgKarna, {3, 3}, {4, 4});
    form->tvSolu->addTopLevelItem(new QTreeWidgetItem(QStringList("S.O.P. MinTerm")));
    form->tvSolu->addTopLevelItem(new QTreeWidgetItem(QStringList("Karnaugh")));
    for (int panel : {1, 3, 5})
        form->sBarBaja->SetPanelText(panel, "9");
    form->pBar->setValue(37);
    form->Doc->SetLit(kTerm);
    form->Doc->SetDataChanged(false);

    QTest::mouseClick(form->sbBorrar, Qt::LeftButton);

    QVERIFY(form->Doc->DataChanged());
    QCOMPARE(form->Doc->Lit(), QString());
    CHECK(CheckTexts(4));
    for (int panel : {1, 3, 5})
        QCOMPARE(form->sBarBaja->PanelText(panel), QString());
    QCOMPARE(form->tvSolu->topLevelItemCount(), 0);
    QCOMPARE(form->pBar->value(), 37);
    QCOMPARE(form->Doc->NumVar(), 4);
}

void TestMain::tablesForEveryCount_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QSize>("truth");
    QTest::addColumn<bool>("scrollBar");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("map");
    QTest::addColumn<int>("verdadLeft");
    QTest::addColumn<int>("karnaLeft");
    QTest::addColumn<QString>("tag1");
    QTest::addColumn<QString>("tag2");

    // Up to four variables the table shows every row: one pixel more than
    // the rows and header alone, for its frame, so nothing is left to scroll.
    QTest::newRow("3") << 3 << QSize(108, 191) << false << QSize(116, 199) << QSize(138, 84) << 30 << 330 << "a" << "bc";
    QTest::newRow("4") << 4 << QSize(129, 359) << false << QSize(137, 367) << QSize(138, 138) << 40 << 330 << "ab" << "cd";
    QTest::newRow("5") << 5 << QSize(167, 500) << true << QSize(175, 508) << QSize(246, 138) << 50 << 405 << "ab" << "cde";
    QTest::newRow("6") << 6 << QSize(188, 500) << true << QSize(196, 508) << QSize(246, 246) << 60 << 405 << "abc" << "def";
    QTest::newRow("7") << 7 << QSize(209, 500) << true << QSize(217, 508) << QSize(462, 246) << 70 << 480 << "abc" << "defg";
    QTest::newRow("8") << 8 << QSize(230, 500) << true << QSize(238, 508) << QSize(462, 462) << 80 << 480 << "abcd" << "efgh";
}

// Reached from eight variables with values in both grids (and for eight,
// through three and back), so stale texts would show.
void TestMain::tablesForEveryCount()
{
    QFETCH(int, n);
    QFETCH(QSize, truth);
    QFETCH(bool, scrollBar);
    QFETCH(QSize, frame);
    QFETCH(QSize, map);
    QFETCH(int, verdadLeft);
    QFETCH(int, karnaLeft);
    QFETCH(QString, tag1);
    QFETCH(QString, tag2);

    CHECK(SetCount(8));
    CHECK(SetMode("X"));
    Drag(form->sgVerdad, {9, 1}, {9, 12});
    Drag(form->sgKarna, {16, 16}, {10, 10});
    CHECK(SetCount(3));
    CHECK(SetCount(n));

    CHECK(CheckTexts(n));
    QCOMPARE(form->sgVerdad->size(), truth);
    QCOMPARE(form->sgVerdad->verticalScrollBar()->isVisible(), scrollBar);
    QCOMPARE(form->bVerdad->size(), frame);
    QCOMPARE(form->sgKarna->size(), map);
    QCOMPARE(form->lblVerdad->x(), verdadLeft);
    QCOMPARE(form->lblKarna->x(), karnaLeft);
    QCOMPARE(form->lblTag1->text(), tag1);
    QCOMPARE(form->lblTag2->text(), tag2);
    // The grids keep their places; the frame stays around the table.
    QCOMPARE(form->sgVerdad->pos(), QPoint(12, 120));
    QCOMPARE(form->sgKarna->pos(), QPoint(284, 116));
    QVERIFY(form->bVerdad->geometry().contains(form->sgVerdad->geometry()));

    // Every column of the truth table and every map cell is in full view;
    // without a scroll bar so is every truth-table row.
    auto inView = [](StringGrid *grid, int column, int row, int side) {
        QPoint local;
        QWidget *w = grid->WidgetAt(column, row, &local);
        const QRect cell(local - QPoint((side - 1) / 2, (side - 1) / 2), QSize(side, side));
        return w->rect().contains(cell);
    };
    QVERIFY(inView(form->sgVerdad, n + 1, 1, 20));
    QVERIFY(inView(form->sgKarna, form->sgKarna->ColCount() - 1, form->sgKarna->RowCount() - 1, 26));
    if (!scrollBar) {
        QPoint local;
        QWidget *w = form->sgVerdad->WidgetAt(n + 1, 1 << n, &local);
        const int shown = w->rect().intersected(QRect(local - QPoint(9, 9), QSize(20, 20))).height();
        QVERIFY2(inView(form->sgVerdad, n + 1, 1 << n, 20),
                 qPrintable(QStringLiteral("the last truth-table row shows %1 of its 20 px").arg(shown)));
    }
}

QTEST_MAIN(TestMain)
#include "tst_main.moc"
