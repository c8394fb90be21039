// Every button and picture of the main window, found by its object name and
// clicked as a user would: each must lead to its own command, seen through
// the prompt it shows or the state it changes.
#include "about.h"
#include "main.h"
#include "nomvar.h"
#include "prompts.h"
#include "report.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusFrame>
#include <QTest>

using namespace quintora;

// Each test gets a fresh main window, and every prompt the window asks for is recorded as a line
// in events; a test then checks either the first of those lines or a state read back from the
// window.
class TestWiring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyControlRunsItsCommand_data();
    void everyControlRunsItsCommand();
    void everyKeyRunsItsCommand_data();
    void everyKeyRunsItsCommand();
    void tabReachesEveryButton();
    void toolTipsNameTheKeys();
    void tabIntoAGridLandsOnAValue_data();
    void tabIntoAGridLandsOnAValue();

private:
    // Rebuilt in init and destroyed in cleanup; the three dialogs below are created with it as
    // their Qt parent and plugged into its fields.
    std::unique_ptr<TForm1> f;
    std::unique_ptr<TAboutBox> about;
    std::unique_ptr<TNomVars> names;
    std::unique_ptr<TfrmReport> report;
    // The replies to prompts; its address is handed to prompts::SetAnswers in initTestCase, so it
    // must live as long as the test object.
    prompts::Answers answers;
    // One line per prompt since init, in the order the prompts came, such as "open: Abrir
    // datos..."; rows that expect a state require it to stay empty.
    QStringList events;
};

void TestWiring::initTestCase()
{
    // Done once for the whole run, before init builds any window.
    SetUpApplication(*qApp);
    // Each answer logs a line prefixed with its kind, which is the form of the expected column
    // that events.first() is compared with.
    answers.message = [this](const QString &text) { events << QStringLiteral("message: ") + text; };
    // Open and save log their title and return an empty name.
    answers.openFile = [this](const QString &title) {
        events << QStringLiteral("open: ") + title;
        return QString();
    };
    answers.saveFile = [this](const QString &title) {
        events << QStringLiteral("save: ") + title;
        return QString();
    };
    // The dialog is logged by its class name, namespace included (for example "modal:
    // quintora::TNomVars"), and reported as Accepted.
    answers.modal = [this](QDialog *dialog) {
        events << QStringLiteral("modal: ") + QString::fromLatin1(dialog->metaObject()->className());
        return int(QDialog::Accepted);
    };
    answers.preview = [this](QWidget *) { events << QStringLiteral("preview"); };
    prompts::SetAnswers(&answers);
}

void TestWiring::init()
{
    events.clear();
    // A new window for each test, so a lock or variable count set by one data row cannot carry
    // over to the next.
    f = std::make_unique<TForm1>();
    about = std::make_unique<TAboutBox>(f.get());
    names = std::make_unique<TNomVars>(f.get());
    report = std::make_unique<TfrmReport>(f.get());
    f->AboutBox = about.get();
    f->NomVars = names.get();
    f->frmReport = report.get();
    f->show();
    // Clicks and key presses need the window shown and exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
}

void TestWiring::cleanup()
{
    // Children are destroyed before the window: otherwise f, as their Qt parent, would delete them
    // while these pointers still hold them, and resetting the pointers afterwards would delete
    // them a second time.
    report.reset();
    names.reset();
    about.reset();
    f.reset();
}

// The control clicked, in a window fresh from start-up (unlocked, every row
// empty), and what follows: the first prompt shown, or a state read back.
void TestWiring::everyControlRunsItsCommand_data()
{
    // control is an object name, or "udUno/up" or "udUno/down" for one arrow of the spinner;
    // expected is the first logged prompt, or "state: " followed by the name of a check.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Abrir") << "sbAbrir" << "open: Abrir datos...";
    QTest::newRow("Guardar") << "sbSalvar" << "save: Salvar como...";
    QTest::newRow("Resolver") << "sbHazlo" << QString::fromUtf8("message: No hay ningún 1 y la solución sería 0.");
    QTest::newRow("Nom. Vars.") << "SpeedButton1" << "modal: quintora::TNomVars";
    QTest::newRow("Imprimir")
        << "sbPrint" << "message: Pueden haberse realizado cambios en datos, pulse Resolver antes de imprimir";
    QTest::newRow("about picture") << "Image4" << "modal: quintora::TAboutBox";
    QTest::newRow("Borrar") << "sbBorrar" << "state: values cleared";
    QTest::newRow("open padlock locks") << "Unlock" << "state: locked";
    QTest::newRow("mouse picture") << "Image1" << "state: insertion disabled";
    // The window starts with 4 variables, so up gives 5 and down gives 3.
    QTest::newRow("spinner up") << "udUno/up" << "state: 5 variables";
    QTest::newRow("spinner down") << "udUno/down" << "state: 3 variables";
    QTest::newRow("insert 0") << "rbPon0" << "state: inserts 0";
}

void TestWiring::everyControlRunsItsCommand()
{
    QFETCH(QString, control);
    QFETCH(QString, expected);
    // Row 0 gets an X so the checks can tell a command that clears values from one that leaves
    // them; it reads back as "  X" in the value column, NumVar()+1, of grid row 1.
    f->Doc->WriteRows({0}, QLatin1Char('X'));
    f->Doc->SetClean(); // set up, not to be saved: Abrir asks nothing
    // "udUno/up" splits into the spinner and its arrow; a plain name gives one part.
    const QStringList path = control.split(QLatin1Char('/'));
    auto *widget = f->findChild<QWidget *>(path[0]);
    QVERIFY2(widget && widget->isVisible(), qPrintable(control));
    if (path.size() > 1) {
        auto *spinner = qobject_cast<UpDown *>(widget);
        QVERIFY(spinner);
        widget = path[1] == QLatin1String("up") ? spinner->UpButton() : spinner->DownButton();
    }
    // Buttons are clicked 6 pixels from their left edge at half height; other widgets, such as the
    // pictures, are clicked at their centre.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    else
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());

    if (expected.startsWith(QLatin1String("state: "))) {
        // A state row expects no prompt at all; on failure the joined events show what came
        // instead.
        QVERIFY2(events.isEmpty(), qPrintable(events.join(QLatin1Char('|'))));
        // mid(7) strips the seven characters of "state: ".
        const QString state = expected.mid(7);
        if (state == QLatin1String("values cleared"))
            QCOMPARE(f->sgVerdad->Cell(f->Doc->NumVar() + 1, 1), QString());
        else if (state == QLatin1String("locked"))
            QVERIFY(f->Lock->isVisible() && !f->udUno->isEnabled());
        else if (state == QLatin1String("insertion disabled"))
            QVERIFY(!f->rbPon1->isEnabled() && f->Unlock->isVisible());
        else if (state.endsWith(QLatin1String(" variables")))
            QCOMPARE(f->Doc->NumVar(), state.left(1).toInt());
        else if (state == QLatin1String("inserts 0"))
            QVERIFY(f->rbPon0->isChecked());
        else
            QFAIL(qPrintable(state));
        // Except after a clear or a change in the number of variables, row 0 must still hold its
        // X.
        if (state != QLatin1String("values cleared") && !state.endsWith(QLatin1String(" variables")))
            QCOMPARE(f->sgVerdad->Cell(f->Doc->NumVar() + 1, 1), QStringLiteral("  X"));
    } else {
        QVERIFY2(!events.isEmpty(), "nothing followed the click");
        QCOMPARE(events.first(), expected);
    }
}

// The keys of the commands, sent to the window as a user types them; or
// Tab to a button (it takes the focus) and Space or Return on it. The same
// first prompt or state follows as from a click.
void TestWiring::everyKeyRunsItsCommand_data()
{
    // A plain entry is split on spaces into key presses sent in order, so "Ctrl+L Ctrl+N" locks
    // and then tries to clear.
    QTest::addColumn<QString>("keys"); // a key sequence, or "tab:<object>:<Space|Return>"
    QTest::addColumn<QString>("expected");

    QTest::newRow("Ctrl+O") << "Ctrl+O" << "open: Abrir datos...";
    QTest::newRow("Ctrl+S") << "Ctrl+S" << "save: Salvar como...";
    QTest::newRow("F5") << "F5" << QString::fromUtf8("message: No hay ningún 1 y la solución sería 0.");
    QTest::newRow("Ctrl+Shift+N") << "Ctrl+Shift+N" << "modal: quintora::TNomVars";
    QTest::newRow("Ctrl+P") << "Ctrl+P"
                            << "message: Pueden haberse realizado cambios en datos, pulse Resolver antes de imprimir";
    QTest::newRow("Ctrl+N") << "Ctrl+N" << "state: values cleared";
    QTest::newRow("Ctrl+L locks") << "Ctrl+L" << "state: locked";
    QTest::newRow("Ctrl+L twice unlocks") << "Ctrl+L Ctrl+L" << "state: unlocked";
    // While locked, Ctrl+N must leave the X in place; the "locked" check also reads row 0.
    QTest::newRow("Ctrl+N while locked") << "Ctrl+L Ctrl+N" << "state: locked";
    QTest::newRow("Space on Abrir") << "tab:sbAbrir:Space" << "open: Abrir datos...";
    QTest::newRow("Return on Guardar") << "tab:sbSalvar:Return" << "save: Salvar como...";
    QTest::newRow("Return on Resolver") << "tab:sbHazlo:Return"
                                        << QString::fromUtf8("message: No hay ningún 1 y la solución sería 0.");
    QTest::newRow("Space on Nom. Vars.") << "tab:SpeedButton1:Space" << "modal: quintora::TNomVars";
    QTest::newRow("Return on Borrar") << "tab:sbBorrar:Return" << "state: values cleared";
    QTest::newRow("Space on Imprimir") << "tab:sbPrint:Space"
                                       << "message: Pueden haberse realizado cambios en datos, pulse Resolver antes de imprimir";
    QTest::newRow("Space on the open padlock") << "tab:Unlock:Space" << "state: locked";
    QTest::newRow("Return on the open padlock") << "tab:Unlock:Return" << "state: locked";
}

void TestWiring::everyKeyRunsItsCommand()
{
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    f->Doc->WriteRows({0}, QLatin1Char('X'));
    f->Doc->SetClean();
    f->activateWindow();
    // Keys are sent to the focus widget, so the window has to be active before the first one.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    if (keys.startsWith(QLatin1String("tab:"))) {
        const QStringList parts = keys.split(QLatin1Char(':'));
        auto *target = f->findChild<QWidget *>(parts[1]);
        QVERIFY(target);
        // Tab from the start focus round to the button, never past it.
        for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, parts[2] == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
    } else {
        for (const QString &key : keys.split(QLatin1Char(' '))) {
            // Only the first combination of each parsed sequence is sent.
            const QKeyCombination combination = QKeySequence(key)[0];
            QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
        }
    }
    if (expected.startsWith(QLatin1String("state: "))) {
        QVERIFY2(events.isEmpty(), qPrintable(events.join(QLatin1Char('|'))));
        const QString state = expected.mid(7);
        // Read after the keys, in the value column of grid row 1, that is row 0.
        const QString row0 = f->sgVerdad->Cell(f->Doc->NumVar() + 1, 1);
        if (state == QLatin1String("values cleared")) {
            QCOMPARE(row0, QString());
        } else if (state == QLatin1String("locked")) {
            QVERIFY(f->Doc->Locked() && f->Lock->isVisible() && !f->udUno->isEnabled());
            QCOMPARE(row0, QStringLiteral("  X"));
        } else if (state == QLatin1String("unlocked")) {
            QVERIFY(!f->Doc->Locked() && f->Unlock->isVisible() && f->sbBorrar->isVisible());
            QCOMPARE(row0, QStringLiteral("  X"));
        } else {
            QFAIL(qPrintable(state));
        }
    } else {
        QVERIFY2(!events.isEmpty(), "nothing followed the keys");
        QCOMPARE(events.first(), expected);
    }
}

// Tab goes through the picture buttons in the order they are shown, each
// framed while it has the focus, and on into the truth table's value cell.
void TestWiring::tabReachesEveryButton()
{
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    // After activation the focus starts on the truth table.
    QCOMPARE(QApplication::focusWidget(), f->sgVerdad);
    const QStringList buttons{"sbAbrir", "sbSalvar", "sbHazlo", "SpeedButton1", "sbBorrar", "sbPrint", "Unlock"};
    auto *frame = f->findChild<QFocusFrame *>();
    QVERIFY(frame);
    QStringList order;
    // At most 16 presses; the loop stops once the focus comes back to sgVerdad.
    for (int i = 0; i < 16; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        order << now->objectName();
        if (buttons.contains(now->objectName())) {
            QVERIFY2(frame->isVisible(), qPrintable(now->objectName()));
            QCOMPARE(frame->widget(), now);
            // The frame is drawn round the button, in sight.
            QVERIFY(frame->geometry().contains(now->geometry()));
        } else {
            // On any widget outside the button list, no focus frame may show.
            QVERIFY(!frame->isVisible());
        }
        if (now == f->sgVerdad)
            break;
    }
    // Only the relative order of the buttons is compared; other widgets may come between them.
    QStringList seen;
    for (const QString &name : order)
        if (buttons.contains(name))
            seen << name;
    QCOMPARE(seen, buttons);
    QCOMPARE(order.last(), QStringLiteral("sgVerdad"));
    // Back in the truth table by Tab: on row 0's value cell, not its index.
    QCOMPARE(f->sgVerdad->CurrentCell(), QPoint(f->Doc->NumVar() + 1, 1));
}

// Each button's tool tip names its key.
void TestWiring::toolTipsNameTheKeys()
{
    // Lock, shown once the window is locked, carries the same key as Unlock.
    const QList<std::pair<const char *, QString>> tips{
        {"sbAbrir", "Abrir (Ctrl+O)"},          {"sbSalvar", "Guardar (Ctrl+S)"},
        {"sbHazlo", "Resolver (F5)"},           {"SpeedButton1", "Nom. Vars. (Ctrl+Shift+N)"},
        {"sbBorrar", "Borrar (Ctrl+N)"},        {"sbPrint", "Imprimir (Ctrl+P)"},
        {"Unlock", "Bloquear (Ctrl+L)"},        {"Lock", "Desbloquear (Ctrl+L)"}};
    for (const auto &[object, tip] : tips)
        QCOMPARE(f->findChild<QWidget *>(QString::fromLatin1(object))->toolTip(), tip);
}

// Tab or Shift+Tab into either grid lands on a value cell, whatever header
// or index cell was current before; a click leaves the current cell alone.
void TestWiring::tabIntoAGridLandsOnAValue_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QPoint>("before");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QPoint>("after");

    // Judging by the value column 5 = NumVar()+1, the window has 4 variables; grid row 7 holds row
    // 6, and landing keeps that row.
    QTest::newRow("truth table, index of row 6") << "sgVerdad" << QPoint(0, 7) << false << QPoint(5, 7);
    QTest::newRow("truth table, a bit of row 3") << "sgVerdad" << QPoint(2, 4) << true << QPoint(5, 4);
    QTest::newRow("truth table, its header") << "sgVerdad" << QPoint(3, 0) << false << QPoint(5, 1);
    // In the map the corner, or a row header, leads to the first value cell (1, 1); a cell that
    // already holds a value stays current.
    QTest::newRow("map, its corner") << "sgKarna" << QPoint(0, 0) << false << QPoint(1, 1);
    QTest::newRow("map, a row header") << "sgKarna" << QPoint(0, 3) << true << QPoint(1, 1);
    QTest::newRow("map, a value stays") << "sgKarna" << QPoint(3, 2) << false << QPoint(3, 2);
}

void TestWiring::tabIntoAGridLandsOnAValue()
{
    QFETCH(QString, grid);
    QFETCH(QPoint, before);
    QFETCH(bool, backwards);
    QFETCH(QPoint, after);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    auto *target = f->findChild<StringGrid *>(grid);
    QVERIFY(target);
    // The current cell is set before the focus moves in, so the Tab itself has to move it.
    target->SetCurrentCell(before.x(), before.y());
    // Start next to the grid in the tab chain and step into it.
    QWidget *from = target == f->sgVerdad ? (backwards ? static_cast<QWidget *>(f->sgKarna) : f->Unlock)
                                          : (backwards ? static_cast<QWidget *>(f->tvSolu) : f->sgVerdad);
    from->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(target));
    QCOMPARE(target->CurrentCell(), after);
    // Typing then writes there.
    QTest::keyClick(target, Qt::Key_0);
    // In the truth table the row index is the grid row minus 1 (grid row 7 gives row 6); in the
    // map the row and column header texts are passed to IndexOfMapCell.
    const int m = target == f->sgVerdad ? after.y() - 1
                                        : IndexOfMapCell(target->Cell(0, after.y()), target->Cell(after.x(), 0));
    QCOMPARE(f->Doc->Value(m), QLatin1Char('0'));
}

// QTEST_MAIN builds a full QApplication, which shown windows, focus and key events need.
QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
