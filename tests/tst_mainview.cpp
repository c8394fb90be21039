// The main window as it is seen and heard, offscreen: its start-up state,
// its layout on any screen, names for a screen reader, the focus at start,
// Qt's own texts in Spanish, the about dialog and the grids' painting, read
// back from the controls and grabbed pixels.
#include "main_helpers.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace quintora;
using namespace quintora::testing;

class TestMainView : public QObject, private MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUp();

    void aboutDialogGoesThroughTheModalSeam();
    void truthTableNeverHidesRowZero_data();
    void truthTableNeverHidesRowZero();
    void captionsKeepApart();
    void everyControlIsNamed();
    void startFocusTakesTyping_data();
    void startFocusTakesTyping();
    void padlocksTellTheLock();
    void notationIsExplained();
    void fitsAnyScreen_data();
    void fitsAnyScreen();
    void qtTextsAreSpanish();

    void paintTruthTable_data();
    void paintTruthTable();
    void paintMap();
    void paintMapOnTheLitTerm();

private:
    // The map's index 5 set to "0" and index 10 to "1", which stays selected.
    void PaintZeroAndOne(StringGrid *k);
};

// ------------------------------------------------------------------ fixture

void TestMainView::initTestCase() { SetUpTestCase(); }
void TestMainView::init() { OpenWindow(); }
void TestMainView::cleanup() { CloseWindow(); }

// ------------------------------------------------------------------ start-up

void TestMainView::startUp()
{
    QCOMPARE(form->lblNumVar->text(), QStringLiteral("4"));
    QCOMPARE(form->Doc->NumVar(), 4);
    QCOMPARE(form->lblVersion->text(), QStringLiteral("v.0.9"));
    CHECK(CheckTexts(4));
    QCOMPARE(form->sgVerdad->RowCount(), 17);
    QCOMPARE(form->sgVerdad->ColCount(), 6);
    QCOMPARE(form->sgKarna->RowCount(), 5);
    QCOMPARE(form->sgKarna->ColCount(), 5);
    QCOMPARE(form->sgVerdad->size(), QSize(129, 359));
    QCOMPARE(form->sgKarna->size(), QSize(138, 138));
    QCOMPARE(form->lblTag1->text(), QStringLiteral("ab"));
    QCOMPARE(form->lblTag2->text(), QStringLiteral("cd"));
    QVERIFY(form->Doc->DataChanged());
    QCOMPARE(form->Doc->Lit(), QString());
    CHECK(CheckUnlocked());
    QVERIFY(form->rbPon1->isChecked());
    QCOMPARE(form->tvSolu->topLevelItemCount(), 0);

    // The start-up selections: the value cell of row 0, the map's first cell.
    const GridRect t = form->sgVerdad->Selection();
    QCOMPARE(QList<int>({t.Left, t.Top, t.Right, t.Bottom}), QList<int>({5, 1, 5, 1}));
    const GridRect k = form->sgKarna->Selection();
    QCOMPARE(QList<int>({k.Left, k.Top, k.Right, k.Bottom}), QList<int>({1, 1, 1, 1}));

    // Status bar and progress bar: fixed captions, empty value panels, range
    // untouched by start-up, the bar inside the last panel 15 px short.
    const QStringList captions = {QString::fromUtf8("Número de 1's:"), QString(), QString::fromUtf8("Número de X's:"),
                                  QString(), QString::fromUtf8("Nº Términos solución:"), QString(),
                                  QString::fromUtf8("Cálculos %")};
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(form->sBarBaja->PanelText(i), captions[i]);
    QCOMPARE(form->pBar->minimum(), 0);
    QCOMPARE(form->pBar->maximum(), 100);
    QCOMPARE(form->pBar->value(), 0);
    QCOMPARE(form->pBar->parentWidget(), form->sBarBaja);
    const QRect panel = form->sBarBaja->PanelRect(7);
    QCOMPARE(form->pBar->geometry(), QRect(panel.left(), panel.top(), panel.width() - 15, panel.height()));
    QVERIFY(panel.left() >= 450 && panel.right() >= form->sBarBaja->width() - 5);
}

// ------------------------------------------------------------------ dialogs, layout, names, language

void TestMainView::aboutDialogGoesThroughTheModalSeam()
{
    QList<QDialog *> shown;
    QString caption;
    prompts::Answers answers;
    answers.modal = [&](QDialog *dialog) {
        shown << dialog;
        caption = dialog->windowTitle();
        return int(QDialog::Accepted);
    };
    prompts::SetAnswers(&answers);
    form->Doc->SetDataChanged(false);

    CHECK(ClickPicture(form->Image4));

    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first(), static_cast<QDialog *>(form->AboutBox));
    QCOMPARE(caption, QStringLiteral("Acerca de programa..."));
    QVERIFY(!form->Doc->DataChanged());
}

// A drag down to the last row must not leave the table scrolled: a table
// that shows all its rows has nothing to scroll, and a rebuild starts at row 0.
void TestMainView::truthTableNeverHidesRowZero_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("3 to 5") << 3 << 5;
    QTest::newRow("4 to 5") << 4 << 5;
    QTest::newRow("4 to 8") << 4 << 8;
    QTest::newRow("6 to 7, scrolled to the end") << 6 << 7;
}

void TestMainView::truthTableNeverHidesRowZero()
{
    QFETCH(int, from);
    QFETCH(int, to);
    StringGrid *t = form->sgVerdad;
    CHECK(SetCount(from));
    const int rows = 1 << from;
    if (from <= 4) {
        Drag(t, {from + 1, 1}, {from + 1, rows});
        QCOMPARE(t->verticalScrollBar()->maximum(), 0);
        QCOMPARE(t->rowViewportPosition(0), 0);
        QVERIFY(t->rowViewportPosition(rows - 1) + t->rowHeight(rows - 1) <= t->viewport()->height());
    } else {
        t->scrollToBottom();
        QVERIFY(t->verticalScrollBar()->value() > 0);
    }
    CHECK(SetCount(to));
    QCOMPARE(t->verticalScrollBar()->value(), 0);
    QCOMPARE(t->rowViewportPosition(0), 0);
}

// With the stand-in fonts each caption of the top panel still ends before
// the next begins.
void TestMainView::captionsKeepApart()
{
    const QList<QLabel *> captions{form->Label8, form->Label9, form->Label4, form->Label6, form->Label1,
                                   form->Label2, form->lblBorrar, form->Label3, form->Label5};
    for (int i = 0; i < captions.size(); ++i) {
        QLabel *label = captions[i];
        const int drawn = QFontMetrics(label->font()).horizontalAdvance(label->text());
        QVERIFY2(drawn <= label->width(), qPrintable(label->text()));
        const int limit = i + 1 < captions.size() ? captions[i + 1]->x() : form->SetUp->width();
        QVERIFY2(label->x() + drawn < limit, qPrintable(QStringLiteral("%1 reaches %2, the next begins at %3")
                                                            .arg(label->text()).arg(label->x() + drawn).arg(limit)));
    }
}

// A screen reader names every command, and the tool tips say the same.
void TestMainView::everyControlIsNamed()
{
    const QList<std::pair<const char *, QString>> named{
        {"sbAbrir", "Abrir"}, {"sbSalvar", "Guardar"}, {"sbHazlo", "Resolver"}, {"SpeedButton1", "Nom. Vars."},
        {"sbBorrar", "Borrar"}, {"sbPrint", "Imprimir"}, {"udUno", QString::fromUtf8("Nº Variables")},
        {"Image1", "Click-Insertar"}, {"Image4", "Acerca de Quintora"}, {"Lock", "Desbloquear"},
        {"Unlock", "Bloquear"}, {"rbPon0", "Insertar 0"}, {"rbPon1", "Insertar 1"}, {"rbPonX", "Insertar X"},
        {"sgVerdad", "Tabla Verdad"}, {"sgKarna", "Tabla Karnaugh"}, {"tvSolu", "Soluciones"}};
    for (const auto &[object, name] : named) {
        auto *w = form->findChild<QWidget *>(QString::fromLatin1(object));
        QVERIFY2(w, object);
        // The padlocks' names go on to say the lock's state.
        QVERIFY2(w->accessibleName().startsWith(name), object);
        // The tool tip may go on with the command's key.
        QVERIFY2(w->toolTip() == name || w->toolTip().startsWith(name + QStringLiteral(" (")), object);
    }
    for (QToolButton *b : form->SetUp->findChildren<QToolButton *>())
        QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
    // The buttons found by name are the ones wired to the commands.
    form->findChild<QToolButton *>(QStringLiteral("sbBorrar"))->click();
    QVERIFY(form->Doc->DataChanged());
}

// At start the truth table has the focus on row 0's value cell, drawn as
// the current cell: typing writes there at once, and the arrow keys move
// in the table instead of changing the count.
void TestMainView::startFocusTakesTyping_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("values"); // rows 0 to 3 afterwards
    QTest::addColumn<int>("count");

    QTest::newRow("1") << "1" << "1___" << 4;
    QTest::newRow("1 0 X") << "10X" << "10X_" << 4;
    QTest::newRow("Down, then 0") << "v0" << "_0__" << 4;
    QTest::newRow("Up at row 0 changes nothing") << "^^1" << "1___" << 4;
}

void TestMainView::startFocusTakesTyping()
{
    QFETCH(QString, keys);
    QFETCH(QString, values);
    QFETCH(int, count);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), form->sgVerdad);
    QCOMPARE(form->sgVerdad->CurrentCell(), QPoint(5, 1));
    // Drawn as the current cell: the focus rectangle's dots on its edge.
    const QImage image = form->sgVerdad->grab().toImage();
    const QRect r = DrawnRect(form->sgVerdad, 5, 1);
    int dots = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        dots += image.pixelColor(r.left(), y) == QColor(Qt::black);
    QVERIFY(dots >= r.height() / 3);
    for (QChar key : keys) {
        const Qt::Key k = key == QLatin1Char('v') ? Qt::Key_Down
                          : key == QLatin1Char('^') ? Qt::Key_Up
                          : key == QLatin1Char('X') ? Qt::Key_X
                                                    : Qt::Key(key.unicode());
        QTest::keyClick(QApplication::focusWidget(), k);
    }
    QString shown;
    for (int m = 0; m < 4; ++m) {
        const QString cell = form->sgVerdad->Cell(5, m + 1).trimmed();
        shown += cell.isEmpty() ? QStringLiteral("_") : cell;
    }
    QCOMPARE(shown, values);
    QCOMPARE(form->Doc->NumVar(), count);
}

// The padlock a screen reader reaches says whether the table is locked,
// whichever padlock the mouse picture left in sight.
void TestMainView::padlocksTellTheLock()
{
    auto name = [](QWidget *w) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        return iface ? iface->text(QAccessible::Name) : QString();
    };
    QCOMPARE(name(form->Unlock), QStringLiteral("Bloquear (tabla desbloqueada)"));
    QTest::mouseClick(form->Unlock, Qt::LeftButton);
    QVERIFY(form->Doc->Locked());
    QCOMPARE(name(form->Lock), QStringLiteral("Desbloquear (tabla bloqueada)"));
    QTest::mouseClick(form->Lock, Qt::LeftButton);
    QVERIFY(!form->Doc->Locked());
    QCOMPARE(name(form->Unlock), QStringLiteral("Bloquear (tabla desbloqueada)"));
    // The mouse picture locks and leaves the open padlock shown: its name
    // still tells the truth.
    QTest::mouseClick(form->Image1, Qt::LeftButton);
    QVERIFY(form->Doc->Locked() && form->Unlock->isVisible());
    QCOMPARE(name(form->Unlock), QStringLiteral("Bloquear (tabla bloqueada)"));
}

// The tree's tool tip and the about dialog say what "|a" means; the about
// dialog's line lies inside it, below what was there.
void TestMainView::notationIsExplained()
{
    const QString meaning = QStringLiteral("|a significa a negada");
    QVERIFY2(form->tvSolu->toolTip().contains(meaning), qPrintable(form->tvSolu->toolTip()));
    TAboutBox *about = form->AboutBox;
    about->show();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QLabel *line = nullptr;
    for (QLabel *label : about->findChildren<QLabel *>())
        if (label->text().contains(meaning))
            line = label;
    QVERIFY(line && line->isVisible());
    QVERIFY(about->rect().contains(line->geometry()));
    QVERIFY(line->y() >= about->BitBtn1->geometry().bottom());
    about->hide();
}

// A screen smaller than the window (a small laptop, or scaling): the
// window fits its free area and the content scrolls, Tab bringing each
// control into sight; on a screen large enough it is as it always was,
// pixel for pixel.
void TestMainView::fitsAnyScreen_data()
{
    QTest::addColumn<QRect>("area");
    QTest::newRow("1366x768 at 150 %") << QRect(0, 0, 911, 512);
    QTest::newRow("1366x768 at 125 %, a panel on top") << QRect(0, 24, 1093, 590);
    QTest::newRow("narrow only") << QRect(0, 0, 800, 1000);
}

void TestMainView::fitsAnyScreen()
{
    QFETCH(QRect, area);
    // Shown on the platform's own screen, the window took its free area,
    // less its frame.
    const QSize frame = form->frameGeometry().size() - form->size();
    const QRect screen = form->screen()->availableGeometry();
    QCOMPARE(form->size(), QSize(std::min(937, screen.width() - frame.width()), std::min(656, screen.height() - frame.height())));

    form->FitToScreen(QRect(0, 0, 1920, 1080));
    QCOMPARE(form->size(), QSize(937, 656));
    auto *scroll = form->findChild<QScrollArea *>();
    QVERIFY(scroll);
    QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible());
    const QImage whole = form->grab().toImage();

    form->FitToScreen(area);
    QCOMPARE(form->size(), QSize(std::min(937, area.width() - frame.width()), std::min(656, area.height() - frame.height())));
    QVERIFY(area.contains(form->frameGeometry()));
    // Every control can be brought into sight: Bloqueo by Tab, the status
    // bar and the solutions by scrolling.
    auto inSight = [&](QWidget *w) {
        const QRect r(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
        return scroll->viewport()->rect().contains(r);
    };
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    for (int i = 0; i < 20 && QApplication::focusWidget() != form->Unlock; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->Unlock);
    QVERIFY(inSight(form->Unlock));
    scroll->ensureWidgetVisible(form->sBarBaja, 0, 0);
    const QRect terms = form->sBarBaja->PanelRect(TForm1::kPanelTerms);
    QVERIFY(scroll->viewport()->rect().contains(
        QRect(form->sBarBaja->mapTo(scroll->viewport(), terms.topLeft()), terms.size())));
    scroll->ensureWidgetVisible(form->tvSolu, 0, 0);
    QVERIFY(form->tvSolu->mapTo(scroll->viewport(), QPoint(form->tvSolu->width() - 1, 0)).x() < scroll->viewport()->width());

    form->sgVerdad->setFocus(); // where it was for the first picture
    form->FitToScreen(QRect(0, 0, 1366, 768));
    QCOMPARE(form->size(), QSize(937, 656));
    QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible() && !scroll->verticalScrollBar()->isVisible());
    QCOMPARE(form->grab().toImage(), whole);
}

// Qt's own dialogs and buttons speak Spanish whatever the machine's locale.
void TestMainView::qtTextsAreSpanish()
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quintora"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QString::fromUtf8("Sí"));
    QFileDialog dialog(nullptr, QStringLiteral("Abrir datos..."));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList texts;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text().remove(QLatin1Char('&'));
    QVERIFY2(texts.contains(QStringLiteral("Nombre de fichero:")), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(!texts.contains(QStringLiteral("File name:")), qPrintable(texts.join(QLatin1Char('|'))));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Abrir datos..."));
}

// ------------------------------------------------------------------ painting

void TestMainView::paintTruthTable_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expect"); // a colour, "highlight", "button", "red text", "no red text"

    QTest::newRow("empty value cell") << 5 << 6 << "#EEFFDD";
    QTest::newRow("value 0, background") << 5 << 3 << "#EEFFDD";
    QTest::newRow("value 0, red") << 5 << 3 << "red text";
    QTest::newRow("value 1, not red") << 5 << 4 << "no red text";
    QTest::newRow("index cell") << 0 << 6 << "#EEFFDD";
    QTest::newRow("bit of index 0") << 1 << 1 << "#FFEEDD";
    QTest::newRow("bit of index 1") << 2 << 2 << "#FFFFDD";
    QTest::newRow("bit of index 4") << 3 << 5 << "#FFEEDD";
    QTest::newRow("bit of index 15") << 4 << 16 << "#FFFFDD";
    QTest::newRow("selected index cell") << 0 << 10 << "highlight";
    QTest::newRow("header = is red") << 5 << 0 << "red text";
    QTest::newRow("header = background") << 5 << 0 << "button";
    QTest::newRow("header a not red") << 1 << 0 << "no red text";
}

void TestMainView::paintTruthTable()
{
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, expect);

    CHECK(SetMode("0"));
    Click(form->sgVerdad, {5, 3}, Qt::RightButton); // index 2: "  0"
    CHECK(SetMode("1"));
    Click(form->sgVerdad, {5, 4}, Qt::RightButton); // index 3: "  1"
    Click(form->sgVerdad, {0, 10});                 // selects, writes nothing
    CHECK(CheckValues({{2, "0"}, {3, "1"}}));

    const QImage image = form->sgVerdad->grab().toImage();
    const QPalette palette = form->sgVerdad->palette();
    if (expect == QLatin1String("red text"))
        QVERIFY(HasRedText(image, form->sgVerdad, column, row));
    else if (expect == QLatin1String("no red text"))
        QVERIFY(!HasRedText(image, form->sgVerdad, column, row));
    else if (expect == QLatin1String("highlight"))
        QCOMPARE(Background(image, form->sgVerdad, column, row), palette.color(QPalette::Highlight));
    else if (expect == QLatin1String("button"))
        QCOMPARE(Background(image, form->sgVerdad, column, row), palette.color(QPalette::Button));
    else
        QCOMPARE(Background(image, form->sgVerdad, column, row), QColor(expect));
}

void TestMainView::PaintZeroAndOne(StringGrid *k)
{
    CHECK(SetMode("0"));
    Click(k, {2, 2}); // index 5: "0"
    CHECK(SetMode("1"));
    Click(k, {4, 4}); // index 10: "1", stays selected
}

void TestMainView::paintMap()
{
    StringGrid *k = form->sgKarna;
    CHECK(PaintZeroAndOne(k));
    const QColor highlight = k->palette().color(QPalette::Highlight);

    QImage image = k->grab().toImage();
    QCOMPARE(Background(image, k, 1, 1), kGrey);
    QCOMPARE(Background(image, k, 2, 2), kGrey);
    QVERIFY(HasRedText(image, k, 2, 2));
    QCOMPARE(Background(image, k, 4, 4), highlight);
    QVERIFY(!HasRedText(image, k, 4, 4));
    QVERIFY(!HasRedText(image, k, 2, 0)); // headers in window text
    QCOMPARE(Background(image, k, 1, 0), k->palette().color(QPalette::Button));
    QCOMPARE(Background(image, k, 0, 3), k->palette().color(QPalette::Button));
}

// Unselected value cells are green where the lit term lies and grey
// elsewhere; a release over the map puts the term out.
void TestMainView::paintMapOnTheLitTerm()
{
    StringGrid *k = form->sgKarna;
    CHECK(PaintZeroAndOne(k));
    const QColor highlight = k->palette().color(QPalette::Highlight);

    // Green is only ever the lit term's cells: a repaint while a term is lit
    // leaves every other cell grey.
    form->Doc->SetLit(kTerm);
    k->RepaintAll();
    QImage image = k->grab().toImage();
    QCOMPARE(Background(image, k, 1, 1), kGrey);
    QCOMPARE(Background(image, k, 2, 2), kGrey);
    const MapCell covered = MapCellOfIndex(13, 4);
    QCOMPARE(Background(image, k, covered.column, covered.row), kGreen);
    QVERIFY(HasRedText(image, k, 2, 2));
    QCOMPARE(Background(image, k, 4, 4), highlight);

    Click(k, {3, 0});
    QCOMPARE(form->Doc->Lit(), QString());
    image = k->grab().toImage();
    QCOMPARE(Background(image, k, 1, 1), kGrey);
    CHECK(CheckValues({{5, "0"}, {10, "1"}}));
}

QTEST_MAIN(TestMainView)
#include "tst_mainview.moc"
