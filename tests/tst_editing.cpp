// Editing from the keyboard, undo and redo, and the question before unsaved
// work would be lost: on the real window, offscreen, with the prompts answered
// through the seam.
#include "main.h"
#include "prompts.h"
#include "window_helpers.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace quintora;
using namespace quintora::testing;

namespace {

// Both grids, one character per row ('_' for empty); a row whose two cells
// disagree shows as '!'.
QString Grids(TForm1 &f)
{
    // One character is appended for each row index m, in order. The truth table's value cell sits
    // in column NumVar()+1 and grid row m+1, because row 0 is the header. With four variables, row
    // index 3 is read from cell (5, 4) and compared with the map cell that MapCellOfIndex gives
    // for index 3.
    QString values;
    for (int m = 0; m < RowCount(f.Doc->NumVar()); ++m) {
        const QString truth = f.sgVerdad->Cell(f.Doc->NumVar() + 1, m + 1).trimmed();
        const MapCell cell = MapCellOfIndex(m, f.Doc->NumVar());
        const QString map = f.sgKarna->Cell(cell.column, cell.row);
        // Only the truth cell is trimmed before the comparison. Two empty cells give '_', two
        // equal values give that value, and anything else gives '!'.
        values += truth != map ? QStringLiteral("!") : truth.isEmpty() ? QStringLiteral("_") : truth;
    }
    return values;
}

// Selects a block of cells as a drag would, without a mouse edit.
void Select(StringGrid *grid, QRect cells)
{
    // The current cell is set first, and the block is then added as a selection range.
    // QTableWidgetSelectionRange takes top, left, bottom, right in table coordinates, so the
    // header row is taken off the row numbers and FixedCols() is taken off the column numbers.
    grid->SetCurrentCell(cells.left(), cells.top());
    const int fixed = grid->FixedCols();
    grid->setRangeSelected(QTableWidgetSelectionRange(cells.top() - 1, cells.left() - fixed, cells.bottom() - 1,
                                                      cells.right() - fixed),
                           true);
}

} // namespace

class TestEditing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void movingKeys();
    void undoRedoRoundTrip();
    void undoBringsBackAnOpenedFilesPredecessor();
    void undoRefusedWhileLocked();
    void unsavedChanges_data();
    void unsavedChanges();

private:
    // A fresh window is made for each test in init() and destroyed in cleanup().
    std::unique_ptr<TForm1> f;
    // These answers are handed to prompts::SetAnswers once, so every prompt the window raises is
    // answered by the lambdas set in initTestCase.
    prompts::Answers answers;
    // Each prompt raised is recorded here in order, so a test can check what was asked and whether
    // a dialog came after the question.
    QStringList asked;
    // This is what the save-changes question returns. The lambda reads it when called, so a test
    // changes it just by assigning.
    prompts::SaveChanges answer = prompts::SaveChanges::Cancel;
    // This is the path the save dialog returns. Test names treat an empty path as a cancelled
    // dialog.
    QString saveTo;
    QTemporaryDir dir;
};

// Every lambda captures this and reads the members at call time, so answers is installed only once
// for all tests.
void TestEditing::initTestCase()
{
    SetUpApplication(*qApp);
    answers.message = [this](const QString &text) { asked << QStringLiteral("message: ") + text; };
    answers.saveChanges = [this] {
        asked << QStringLiteral("save changes?");
        return answer;
    };
    answers.saveFile = [this](const QString &) {
        asked << QStringLiteral("save dialog");
        return saveTo;
    };
    answers.openFile = [this](const QString &) {
        asked << QStringLiteral("open dialog");
        return QString();
    };
    prompts::SetAnswers(&answers);
}

void TestEditing::init()
{
    asked.clear();
    // Waiting for the window to become active below lets the key clicks reach the grids.
    f = std::make_unique<TForm1>();
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
}

void TestEditing::cleanup()
{
    // The answer may still be Cancel or Save from the last test, and the window is destroyed on
    // the next line.
    answer = prompts::SaveChanges::Discard; // so the window can close
    f.reset();
}

// Four variables, rows 0 to 3 holding 1, 0, X and empty before each key.
void TestEditing::keys_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QRect>("cells"); // (column, row) of the grid, headers at 0
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("mode"); // Click-Insertar, for Space
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QPoint>("current"); // the current cell afterwards

    // Column 5 is the value column for four variables, and row 4 is row index 3. In the start
    // values that row is empty, so a key writes into it and the cursor moves down to (5, 5).
    const QRect row3(5, 4, 1, 1); // truth table, value cell of row index 3
    const QString start = QStringLiteral("10X_____________");
    QTest::newRow("1 in a value cell, then down") << "truth" << row3 << int(Qt::Key_1) << 0 << "1" << false
                                                   << "10X1____________" << QPoint(5, 5);
    QTest::newRow("0") << "truth" << row3 << int(Qt::Key_0) << 0 << "1" << false << "10X0____________" << QPoint(5, 5);
    QTest::newRow("x") << "truth" << row3 << int(Qt::Key_X) << 0 << "1" << false << "10XX____________" << QPoint(5, 5);
    QTest::newRow("X with shift") << "truth" << row3 << int(Qt::Key_X) << int(Qt::ShiftModifier) << "1" << false
                                  << "10XX____________" << QPoint(5, 5);
    QTest::newRow("space writes the Click-Insertar value") << "truth" << row3 << int(Qt::Key_Space) << 0 << "0" << false
                                                           << "10X0____________" << QPoint(5, 5);
    // Rows 1 to 4 of the value column are row indexes 0 to 3, and all of them take '1'. The cursor
    // moves down one from the top of the block, from (5, 1) to (5, 2).
    QTest::newRow("a block of value cells") << "truth" << QRect(5, 1, 1, 4) << int(Qt::Key_1) << 0 << "1" << false
                                            << "1111____________" << QPoint(5, 2);
    // The block covers bit columns 1 to 4 and value column 5 on grid rows 2 and 3. Only indexes 1
    // and 2 take '0', giving "100_".
    QTest::newRow("bits and values: the values only") << "truth" << QRect(1, 2, 5, 2) << int(Qt::Key_0) << 0 << "1"
                                                     << false << "100_____________" << QPoint(1, 3);
    // Delete empties indexes 0 to 2 and leaves the cursor where it was, at (5, 1).
    QTest::newRow("delete empties") << "truth" << QRect(5, 1, 1, 3) << int(Qt::Key_Delete) << 0 << "1" << false
                                    << "________________" << QPoint(5, 1);
    QTest::newRow("backspace empties") << "truth" << row3.translated(0, -3) << int(Qt::Key_Backspace) << 0 << "1"
                                       << false << "_0X_____________" << QPoint(5, 1);
    QTest::newRow("last row does not move on") << "truth" << QRect(5, 16, 1, 1) << int(Qt::Key_1) << 0 << "1" << false
                                               << "10X____________1" << QPoint(5, 16);
    // Nothing is written, yet the cursor still moves down from (1, 1) to (1, 2).
    QTest::newRow("bit columns only: nothing") << "truth" << QRect(1, 1, 4, 2) << int(Qt::Key_1) << 0 << "1" << false
                                               << start << QPoint(1, 2);
    // Map cell (column 2, row 2) is index 5; the block (1..2, 1..2) is 0, 1, 4, 5.
    QTest::newRow("map cell") << "map" << QRect(2, 2, 1, 1) << int(Qt::Key_X) << 0 << "1" << false
                              << "10X__X__________" << QPoint(2, 2);
    // On the map the cursor stays at the top-left cell after a write.
    QTest::newRow("map block") << "map" << QRect(1, 1, 2, 2) << int(Qt::Key_0) << 0 << "1" << false
                               << "00X_00__________" << QPoint(1, 1);
    // Map row 1, columns 1 and 2, are indexes 0 and 1, so only the X at index 2 is left.
    QTest::newRow("map delete") << "map" << QRect(1, 1, 2, 1) << int(Qt::Key_Delete) << 0 << "1" << false
                                << "__X_____________" << QPoint(1, 1);
    // While locked, the cursor does not move down either.
    QTest::newRow("locked: nothing") << "truth" << row3 << int(Qt::Key_1) << 0 << "1" << true << start << QPoint(5, 4);
    QTest::newRow("locked map: nothing") << "map" << QRect(1, 1, 1, 1) << int(Qt::Key_0) << 0 << "1" << true << start
                                         << QPoint(1, 1);
}

void TestEditing::keys()
{
    QFETCH(QString, grid);
    QFETCH(QRect, cells);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, mode);
    QFETCH(bool, locked);
    QFETCH(QString, expected);
    QFETCH(QPoint, current);

    SetValues(*f, QStringLiteral("10X_____________"));
    (mode == QLatin1String("0") ? f->rbPon0 : f->rbPon1)->setChecked(true);
    if (locked)
        f->UnlockClick(); // the open padlock locks
    // The flag is reset here, so the check after the key tells only whether this key changed the
    // data.
    f->Doc->SetDataChanged(false);
    StringGrid *g = grid == QLatin1String("map") ? f->sgKarna : f->sgVerdad;
    Select(g, cells);
    // The key goes to the grid itself, so the grid's own key handling is what is tested.
    QTest::keyClick(g, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Grids(*f), expected);
    QCOMPARE(f->Doc->DataChanged(), !locked);
    QCOMPARE(g->CurrentCell(), current);
}

// The keys that move go from cell to cell as in any spreadsheet, and edit nothing.
void TestEditing::movingKeys()
{
    StringGrid *t = f->sgVerdad;
    t->SetCurrentCell(5, 1);
    QTest::keyClick(t, Qt::Key_Down);
    QCOMPARE(t->CurrentCell(), QPoint(5, 2));
    QTest::keyClick(t, Qt::Key_Left);
    QCOMPARE(t->CurrentCell(), QPoint(4, 2));
    QTest::keyClick(t, Qt::Key_End, Qt::ControlModifier);
    // A fresh window has four variables and 16 rows, so Ctrl+End lands on the last value cell.
    QCOMPARE(t->CurrentCell(), QPoint(5, 16));
    QTest::keyClick(t, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(t->CurrentCell(), QPoint(0, 1)); // the index column is the grid's first
    QTest::keyClick(t, Qt::Key_PageDown);
    // The exact row PageDown reaches depends on the window height, so only the downward move is
    // checked.
    QVERIFY(t->CurrentCell().y() > 2);
    // No moving key may write a value or leave anything unsaved.
    QCOMPARE(Grids(*f), QString(16, QLatin1Char('_')));
    QVERIFY(f->Doc->IsClean());
}

// A random run of edits of every kind, undone to the start and redone to the
// end: both grids, the count and the names come back exactly at every step.
void TestEditing::undoRedoRoundTrip()
{
    // A fixed seed gives the same run of edits each time the test runs.
    QRandomGenerator random(2024);
    auto snapshot = [this] { return std::make_pair(f->Doc->State(), Grids(*f)); };
    QList<std::pair<FunctionState, QString>> states{snapshot()};
    const char keys[] = {'0', '1', 'X', ' ', '\b'};
    for (int step = 0; step < 40; ++step) {
        // Key edits are chosen six times in ten, a count button twice in ten, and Borrar twice in
        // ten.
        const int kind = random.bounded(10);
        if (kind < 6) {
            StringGrid *g = random.bounded(2) ? f->sgVerdad : f->sgKarna;
            const int top = 1 + random.bounded(g->RowCount() - 1);
            // In the truth table only the value column is chosen, and in the map any column after
            // the header column.
            const int left = g == f->sgVerdad ? f->Doc->NumVar() + 1 : 1 + random.bounded(g->ColCount() - 1);
            Select(g, QRect(left, top, 1, 1 + random.bounded(g->RowCount() - top)));
            const char k = keys[random.bounded(5)];
            QTest::keyClick(g, k == '\b' ? Qt::Key_Backspace : k == ' ' ? Qt::Key_Space : Qt::Key(k));
        } else if (kind < 8) {
            (random.bounded(2) && f->Doc->NumVar() < 8 ? f->udUno->UpButton() : f->udUno->DownButton())->click();
        } else {
            f->sbBorrar->click();
        }
        // A step that changed nothing, such as Borrar on an empty function, adds no state, because
        // it is expected to add no undo step.
        if (f->Doc->State() != states.last().first)
            states << snapshot();
    }
    // This check fails if fewer than 21 of the 40 steps changed the function.
    QVERIFY(states.size() > 20);
    for (int i = states.size() - 2; i >= 0; --i) {
        QTest::keyClick(f.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Grids(*f), states[i].second);
        QVERIFY(f->Doc->State() == states[i].first);
    }
    // The window started saved and empty, so undoing every step brings it back to clean.
    QVERIFY(f->Doc->IsClean());
    for (int i = 1; i < states.size(); ++i) {
        // Odd steps use Ctrl+Y and even steps use Ctrl+Shift+Z, so both redo shortcuts are
        // checked.
        QTest::keyClick(f.get(), i % 2 ? Qt::Key_Y : Qt::Key_Z,
                        i % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Grids(*f), states[i].second);
        QVERIFY(f->Doc->State() == states[i].first);
    }
    // An undo or redo is an edit: the solutions go and Imprimir waits.
    f->Doc->SetDataChanged(false);
    QTest::keyClick(f.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f->Doc->DataChanged());
    QCOMPARE(f->tvSolu->topLevelItemCount(), 0);
}

void TestEditing::undoBringsBackAnOpenedFilesPredecessor()
{
    const QString path = dir.filePath(QStringLiteral("three.qmt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file describes three variables, names starting with p, q, r, and an eight-value
        // table.
        file.write("NumVar:3\r\nNomVar:pqrdefgh\r\nTabla:0,1,1,0,1,X,0,1\r\nCRC:32S\r\n");
    }
    SetValues(*f, QStringLiteral("1111000011110000"));
    const FunctionState before = f->Doc->State();
    // Abrir is pointed at the file for this one click. Discard lets it go on if it asks about the
    // values written above.
    answers.openFile = [&](const QString &) { return path; };
    answer = prompts::SaveChanges::Discard;
    f->sbAbrir->click();
    // The default open answer is put back, so later clicks record the dialog and open nothing.
    answers.openFile = [this](const QString &) {
        asked << QStringLiteral("open dialog");
        return QString();
    };
    QCOMPARE(f->Doc->NumVar(), 3);
    QCOMPARE(Grids(*f), QStringLiteral("01101X01"));
    // An opened file counts as saved, so the title shows no '*'.
    QVERIFY(f->Doc->IsClean());
    QCOMPARE(f->windowTitle(), QStringLiteral("Quintora"));
    // Undo goes back to the four-variable state from before Abrir, with its default names. That
    // state was never saved, so '*' returns.
    QTest::keyClick(f.get(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f->Doc->State() == before);
    QCOMPARE(f->Doc->Names()[0], QStringLiteral("a"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Quintora*"));
}

void TestEditing::undoRefusedWhileLocked()
{
    SetValues(*f, QStringLiteral("1000000000000000"));
    // Cell (5, 2) is row index 1, so the key turns the function into "11000…".
    f->sgVerdad->SetCurrentCell(5, 2);
    QTest::keyClick(f->sgVerdad, Qt::Key_1);
    f->sbHazlo->click(); // Resolver locks
    // Resolver locked the document, so this undo is refused and leaves the values and the four
    // solutions in place.
    QTest::keyClick(f.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Grids(*f), QStringLiteral("1100000000000000"));
    QCOMPARE(f->tvSolu->topLevelItemCount(), 4);
    f->LockClick(); // released: now it undoes
    QTest::keyClick(f.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Grids(*f), QStringLiteral("1000000000000000"));
}

// Closing and Abrir with unsaved changes ask first: Sí saves and goes on
// only if it saved, No goes on, Cancelar stops.
void TestEditing::unsavedChanges_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveTo"); // what the save dialog answers
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saved");

    // The answers are stored as ints to fill the test data column.
    const int yes = int(prompts::SaveChanges::Save), no = int(prompts::SaveChanges::Discard),
              cancel = int(prompts::SaveChanges::Cancel);
    // Each command gets the same four rows: yes, yes with the save dialog cancelled, no, and
    // cancel.
    for (const char *command : {"close", "Abrir"}) {
        const QString c = QString::fromLatin1(command);
        QTest::newRow(qPrintable(c + ": Si")) << c << yes << "saved.qmt" << true << true;
        QTest::newRow(qPrintable(c + ": Si, save dialog cancelled")) << c << yes << "" << false << false;
        QTest::newRow(qPrintable(c + ": No")) << c << no << "" << true << false;
        QTest::newRow(qPrintable(c + ": Cancelar")) << c << cancel << "" << false << false;
    }
}

void TestEditing::unsavedChanges()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);

    // The fetched local answer hides the member of the same name, so the member is reached through
    // this.
    this->answer = prompts::SaveChanges(answer);
    // An empty saveTo stays an empty QString, which is what the save dialog returns when
    // cancelled.
    this->saveTo = saveTo.isEmpty() ? QString() : dir.filePath(saveTo);
    // A file left by an earlier row is removed, so the existence check below reflects only this
    // row.
    QFile::remove(this->saveTo);
    QCOMPARE(f->windowTitle(), QStringLiteral("Quintora"));
    f->sgVerdad->SetCurrentCell(5, 1);
    // Writing '1' into row index 0 leaves unsaved work, which the '*' in the title shows.
    QTest::keyClick(f->sgVerdad, Qt::Key_1);
    QCOMPARE(f->windowTitle(), QStringLiteral("Quintora*"));

    bool wentOn = false;
    if (command == QLatin1String("close")) {
        // close() returns whether the window actually closed.
        wentOn = f->close();
    } else {
        f->sbAbrir->click();
        // Abrir went on exactly when it reached the open dialog.
        wentOn = asked.contains(QStringLiteral("open dialog"));
    }
    QCOMPARE(asked.first(), QStringLiteral("save changes?"));
    QCOMPARE(wentOn, goesOn);
    QCOMPARE(!saveTo.isEmpty() && QFile::exists(this->saveTo), saved);
    // Only the Save answer leads to the save dialog.
    QCOMPARE(asked.contains(QStringLiteral("save dialog")), answer == int(prompts::SaveChanges::Save));
    if (saved)
        QCOMPARE(f->windowTitle(), QStringLiteral("Quintora"));

    // Nothing unsaved: nothing is asked.
    asked.clear();
    // The edit is still unsaved here, so any further command would ask again. The check that
    // nothing is asked only holds after a save.
    if (!saved) {
        this->answer = prompts::SaveChanges::Discard;
        return;
    }
    f->sbAbrir->click();
    // Once saved, Abrir goes straight to the open dialog without the question.
    QCOMPARE(asked, QStringList{QStringLiteral("open dialog")});
}

QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
