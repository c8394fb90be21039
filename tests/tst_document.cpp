// The function being edited, without a window: its edits and the rows each
// changes, the lock's refusals, the count, undo and redo, and the clean state
// that says nothing is left unsaved.
#include "document.h"

#include <QSignalSpy>
#include <QTest>

using namespace quintora;

namespace {

using Rows = QList<int>;

// Runs a script of steps separated by blanks:
//   w1:0,3  rows 0 and 3 take '1' (w_ empties)   c5      count 5
//   x       Borrar                                 npq     names a, b become p, q
//   l3:0110X001  Abrir of a three-variable file    u / r   undo / redo
//   s       saved                                  k       lock toggled
//   z       Resolver's empty rows read as 0
// Returns what each step returned, '1' accepted and '0' refused ('-' for
// steps that return nothing).
QString Run(FunctionDocument &d, const QString &script)
{
    QString results;
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar op = step[0];
        const QString arg = step.mid(1);
        bool result = true, returns = true;
        if (op == QLatin1Char('w')) {
            Rows rows;
            for (const QString &row : arg.mid(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
                rows << row.toInt();
            result = d.WriteRows(rows, arg[0]);
        } else if (op == QLatin1Char('c')) {
            result = d.SetCount(arg.toInt());
        } else if (op == QLatin1Char('l')) {
            d.Load(arg.left(1).toInt(), DefaultNomVar(), arg.mid(2));
            returns = false;
        } else if (op == QLatin1Char('n')) {
            VarNames names = d.Names();
            for (int i = 0; i < arg.size(); ++i)
                names[i] = arg.mid(i, 1);
            d.Rename(names);
            returns = false;
        } else if (op == QLatin1Char('u')) {
            result = d.Undo();
        } else if (op == QLatin1Char('r')) {
            result = d.Redo();
        } else {
            returns = false;
            if (op == QLatin1Char('x'))
                d.Clear();
            else if (op == QLatin1Char('s'))
                d.SetClean();
            else if (op == QLatin1Char('k'))
                d.SetLocked(!d.Locked());
            else if (op == QLatin1Char('z'))
                d.FillEmptyWithZeros();
            else
                qFatal("unknown step %s", qPrintable(step));
        }
        results += returns ? (result ? QLatin1Char('1') : QLatin1Char('0')) : QLatin1Char('-');
    }
    return results;
}

// Every row of every changed(rows) signal, in order.
Rows ChangedRows(const QSignalSpy &spy)
{
    Rows rows;
    for (const QList<QVariant> &signal : spy)
        rows += signal.at(0).value<Rows>();
    return rows;
}

SolvedFunction SomeSolution()
{
    SolvedFunction solved;
    solved.numVar = 4;
    return solved;
}

} // namespace

class TestDocument : public QObject {
    Q_OBJECT

private slots:
    void startsEmpty();
    void edits_data();
    void edits();
    void count_data();
    void count();
    void history_data();
    void history();
    void undoAndRedoGiveBackEveryState();
    void whatEachEditTakesAway_data();
    void whatEachEditTakesAway();
};

void TestDocument::startsEmpty()
{
    FunctionDocument d;
    QCOMPARE(d.NumVar(), 4);
    QCOMPARE(d.State().values, QString(16, QLatin1Char('_')));
    QVERIFY(d.Names() == DefaultNomVar());
    QCOMPARE(d.Insertion(), QLatin1Char('1'));
    QVERIFY(d.DataChanged());
    QVERIFY(!d.Locked() && !d.Solved() && d.Lit().isEmpty());
    QVERIFY(d.IsClean() && !d.CanUndo() && !d.CanRedo());
}

// Four variables, saved after the setup. The rows a step changes are
// signalled, and no others; a step that changes nothing records nothing, so
// the document stays clean.
void TestDocument::edits_data()
{
    QTest::addColumn<QString>("setup"); // run first, its signals not counted
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("returns");
    QTest::addColumn<QString>("values");
    QTest::addColumn<Rows>("changed");
    QTest::addColumn<bool>("recorded");

    const QString empty(16, QLatin1Char('_'));
    QTest::newRow("one row") << "" << "w1:3" << "1" << "___1____________" << Rows{3} << true;
    QTest::newRow("a block") << "" << "wX:0,1,4,5" << "1" << "XX__XX__________" << Rows{0, 1, 4, 5} << true;
    QTest::newRow("only the rows that differ")
        << "w1:0,1" << "w1:0,1,2" << "1" << "111_____________" << Rows{2} << true;
    QTest::newRow("the same value: nothing") << "w0:7" << "w0:7" << "1" << "_______0________" << Rows{} << false;
    QTest::newRow("no rows: nothing") << "" << "w1:" << "1" << empty << Rows{} << false;
    QTest::newRow("emptied") << "w1:2,3" << "w_:2" << "1" << "___1____________" << Rows{2} << true;
    QTest::newRow("last row") << "" << "w0:15" << "1" << "_______________0" << Rows{15} << true;
    QTest::newRow("a row past the last is ignored") << "" << "w1:15,16" << "1" << "_______________1" << Rows{15} << true;
    QTest::newRow("locked: refused") << "w1:0 k" << "w0:0,1" << "0" << "1_______________" << Rows{} << false;
    QTest::newRow("locked, then released") << "k" << "w0:0 k w0:1" << "0-1" << "_0______________" << Rows{1} << true;
    QTest::newRow("Resolver's zeros: not a step")
        << "w1:0" << "z" << "-" << "1000000000000000" << Rows{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15} << false;
}

void TestDocument::edits()
{
    QFETCH(QString, setup);
    QFETCH(QString, script);
    QFETCH(QString, returns);
    QFETCH(QString, values);
    QFETCH(Rows, changed);
    QFETCH(bool, recorded);

    FunctionDocument d;
    Run(d, setup);
    d.SetClean();
    d.SetDataChanged(false);
    QSignalSpy spy(&d, &FunctionDocument::changed);
    QCOMPARE(Run(d, script), returns);
    QCOMPARE(d.State().values, values);
    QCOMPARE(ChangedRows(spy), changed);
    QCOMPARE(!d.IsClean(), recorded);
    // An accepted write counts as a change even when it changed nothing.
    QCOMPARE(d.DataChanged(), returns.endsWith(QLatin1Char('1')));
}

// A new count discards the values, also when it is the same; the views are
// told to rebuild in every case.
void TestDocument::count_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("numVar");
    QTest::addColumn<bool>("recorded");

    QTest::newRow("up, from values") << "w1:0,5" << 5 << true << 5 << true;
    QTest::newRow("down, from nothing") << "" << 3 << true << 3 << true;
    QTest::newRow("same count, from values") << "w1:0,5" << 4 << true << 4 << true;
    QTest::newRow("same count, from nothing") << "" << 4 << true << 4 << false;
    QTest::newRow("eight") << "" << 8 << true << 8 << true;
    QTest::newRow("two: refused") << "w1:0" << 2 << false << 4 << false;
    QTest::newRow("nine: refused") << "w1:0" << 9 << false << 4 << false;
    QTest::newRow("locked: refused") << "w1:0 k" << 5 << false << 4 << false;
}

void TestDocument::count()
{
    QFETCH(QString, setup);
    QFETCH(int, count);
    QFETCH(bool, accepted);
    QFETCH(int, numVar);
    QFETCH(bool, recorded);

    FunctionDocument d;
    Run(d, setup);
    d.SetClean();
    d.SetLit(QStringLiteral("1---"));
    const QString before = d.State().values;
    QSignalSpy counts(&d, &FunctionDocument::countChanged);
    QCOMPARE(d.SetCount(count), accepted);
    QCOMPARE(d.NumVar(), numVar);
    QCOMPARE(!d.IsClean(), recorded);
    if (!accepted) {
        QCOMPARE(d.State().values, before);
        QCOMPARE(counts.count(), 0);
        QCOMPARE(d.Lit(), QStringLiteral("1---"));
        return;
    }
    QCOMPARE(d.State().values, QString(RowCount(numVar), QLatin1Char('_')));
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.at(0).at(0).toInt(), numVar);
    QVERIFY(d.Lit().isEmpty());
}

// Undo, redo, the lock, and the clean state after each script.
void TestDocument::history_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("returns");
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("clean");
    QTest::addColumn<bool>("canUndo");
    QTest::addColumn<bool>("canRedo");

    QTest::newRow("nothing to undo") << "u r" << "00" << QString(16, '_') << true << false << false;
    QTest::newRow("an edit") << "w1:0" << "1" << "1_______________" << false << true << false;
    QTest::newRow("undone") << "w1:0 u" << "11" << QString(16, '_') << true << false << true;
    QTest::newRow("undone and redone") << "w1:0 u r" << "111" << "1_______________" << false << true << false;
    QTest::newRow("saved") << "w1:0 s" << "1-" << "1_______________" << true << true << false;
    QTest::newRow("saved, undone") << "w1:0 s u" << "1-1" << QString(16, '_') << false << false << true;
    QTest::newRow("saved, undone, redone") << "w1:0 s u r" << "1-11" << "1_______________" << true << true << false;
    QTest::newRow("a new edit drops the redo") << "w1:0 w1:1 u w0:2" << "1111" << "1_0_____________" << false << true
                                               << false;
    // The step saved is gone: another step in its place is not what was saved.
    QTest::newRow("the saved state dropped stays unreachable")
        << "w1:0 s u w0:2" << "1-11" << "__0_____________" << false << true << false;
    QTest::newRow("locked: no undo, no redo") << "w1:0 w1:1 u k u r" << "111-00" << "1_______________" << false
                                              << true << true;
    QTest::newRow("released: undo again") << "w1:0 w1:1 k k u" << "11--1" << "1_______________" << false << true
                                          << true;
    QTest::newRow("opened: clean") << "w1:0 l3:0110X001" << "1-" << "0110X001" << true << true << false;
    QTest::newRow("opened, undone") << "w1:0 l3:0110X001 u" << "1-1" << "1_______________" << false << true << true;
    QTest::newRow("opened, short file") << "l3:011" << "-" << "011_____" << true << true << false;
    QTest::newRow("Borrar, names and Abrir ignore the lock")
        << "w1:0 k x npq l3:00000001" << "1----" << "00000001" << true << true << false;
    QTest::newRow("count undone") << "w1:0 c6 u" << "111" << "1_______________" << false << true << true;
}

void TestDocument::history()
{
    QFETCH(QString, script);
    QFETCH(QString, returns);
    QFETCH(QString, values);
    QFETCH(bool, clean);
    QFETCH(bool, canUndo);
    QFETCH(bool, canRedo);

    FunctionDocument d;
    QSignalSpy cleanSpy(&d, &FunctionDocument::cleanChanged);
    QSignalSpy undoSpy(&d, &FunctionDocument::canUndoChanged);
    QSignalSpy redoSpy(&d, &FunctionDocument::canRedoChanged);
    QCOMPARE(Run(d, script), returns);
    QCOMPARE(d.State().values, values);
    QCOMPARE(d.IsClean(), clean);
    QCOMPARE(d.CanUndo(), canUndo);
    QCOMPARE(d.CanRedo(), canRedo);
    // The signals tell every change, and the last of each tells how it stands.
    if (!cleanSpy.isEmpty())
        QCOMPARE(cleanSpy.last().at(0).toBool(), clean);
    else
        QVERIFY(clean);
    QCOMPARE(undoSpy.isEmpty() ? false : undoSpy.last().at(0).toBool(), canUndo);
    QCOMPARE(redoSpy.isEmpty() ? false : redoSpy.last().at(0).toBool(), canRedo);
}

// A run of edits of every kind, undone to the start and redone to the end:
// the count, the names and the values come back exactly at every step.
void TestDocument::undoAndRedoGiveBackEveryState()
{
    FunctionDocument d;
    const QStringList steps{"w1:0,1,2", "c5", "wX:31,30", "npqr", "w0:4", "x", "l3:01101X01", "w_:1", "c3", "nz"};
    QList<FunctionState> states{d.State()};
    for (const QString &step : steps) {
        Run(d, step);
        QVERIFY2(d.State() != states.last(), qPrintable(step));
        states << d.State();
    }
    QSignalSpy counts(&d, &FunctionDocument::countChanged);
    QSignalSpy names(&d, &FunctionDocument::namesChanged);
    for (int i = states.size() - 2; i >= 0; --i) {
        QVERIFY(d.Undo());
        QVERIFY2(d.State() == states[i], qPrintable(steps[i]));
    }
    QVERIFY(!d.CanUndo());
    // What was opened is what is saved: clean there only.
    QVERIFY(!d.IsClean());
    // Undone, the counts go 3 -> 3 -> 5 -> 4 and the names z -> a -> pqr -> a:
    // only real changes are told.
    QCOMPARE(counts.count(), 2);
    QCOMPARE(names.count(), 3);
    for (int i = 1; i < states.size(); ++i) {
        QVERIFY(d.Redo());
        QVERIFY2(d.State() == states[i], qPrintable(steps[i - 1]));
        QCOMPARE(d.IsClean(), steps[i - 1].startsWith(QLatin1Char('l')));
    }
    QVERIFY(!d.CanRedo());
}

// The solutions and the lit term belong to one function: which edits take
// them away, and which leave Imprimir waiting for a new Resolver.
void TestDocument::whatEachEditTakesAway_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("solvedKept");
    QTest::addColumn<bool>("litKept");
    QTest::addColumn<bool>("dataChanged");

    QTest::newRow("a write keeps both") << "w0:9" << true << true << true;
    QTest::newRow("a refused write") << "k w0:9" << true << true << false;
    QTest::newRow("count: the map is rebuilt") << "c5" << true << false << true;
    QTest::newRow("same count") << "c4" << true << false << true;
    QTest::newRow("Borrar") << "x" << false << false << true;
    QTest::newRow("names, even unchanged") << "n" << false << false << true;
    QTest::newRow("Abrir") << "l4:1111000011110000" << false << false << true;
    QTest::newRow("undo") << "w0:9 u" << false << false << true;
    QTest::newRow("redo") << "w0:9 u r" << false << false << true;
    QTest::newRow("the lock") << "k k" << true << true << false;
    QTest::newRow("Resolver's zeros") << "z" << true << true << false;
}

void TestDocument::whatEachEditTakesAway()
{
    QFETCH(QString, script);
    QFETCH(bool, solvedKept);
    QFETCH(bool, litKept);
    QFETCH(bool, dataChanged);

    FunctionDocument d;
    d.WriteRows({0, 1, 2, 3}, QLatin1Char('1'));
    d.SetSolved(SomeSolution());
    d.SetLit(QStringLiteral("00--"));
    d.SetDataChanged(false);
    QSignalSpy solved(&d, &FunctionDocument::solvedChanged);
    QSignalSpy lit(&d, &FunctionDocument::litChanged);
    Run(d, script);
    QCOMPARE(d.Solved().has_value(), solvedKept);
    QCOMPARE(d.Lit(), litKept ? QStringLiteral("00--") : QString());
    QCOMPARE(d.DataChanged(), dataChanged);
    QCOMPARE(solved.isEmpty(), solvedKept);
}

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
