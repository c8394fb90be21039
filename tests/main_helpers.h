// What the main window's suites share: a fresh window per test, input given
// as the user gives it (drags, clicks, the insertion-mode buttons, the
// spinner, the pictures) and what the user sees read back from the cells, the
// controls and grabbed pixels.
#pragma once

#include "about.h"
#include "main.h"
#include "model.h"
#include "prompts.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

// Ends the test at the first failure inside a helper.
#define CHECK(...)                                                                                                     \
    do {                                                                                                               \
        __VA_ARGS__;                                                                                                   \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

namespace quintora::testing {

using Indices = QList<int>;

inline const QColor kGrey(0xEE, 0xEE, 0xEE);
inline const QColor kGreen(0xAA, 0xFF, 0xAA);
// A term lit on the map: a and b, rows 12 to 15.
inline const QString kTerm = QStringLiteral("11--");

inline QString TruthText(const QString &mode) { return QStringLiteral("  ") + mode; }

// Texts the grids must show for n variables and the default names, written
// out independently of the window's code.
inline QString GrayBits(int j, int width)
{
    const int g = j ^ (j >> 1);
    QString bits;
    for (int k = width - 1; k >= 0; --k)
        bits += ((g >> k) & 1) ? QLatin1Char('1') : QLatin1Char('0');
    return bits;
}

inline bool IsRed(QColor c) { return c.red() >= 190 && c.green() <= 90 && c.blue() <= 90; }

// The window under test and the steps on it; a suite derives from this
// beside QObject and calls the fixture from its initTestCase, init and
// cleanup.
class MainWindowFixture {
protected:
    // One application set up as the program does, one window per test.
    void SetUpTestCase();
    void OpenWindow();
    void CloseWindow();

    // Input, as the user gives it.
    QWidget *Target(StringGrid *grid, QPoint cell, QPoint *local) const;
    void Drag(StringGrid *grid, QPoint from, QPoint to);
    void Click(StringGrid *grid, QPoint cell, Qt::MouseButton button = Qt::LeftButton);
    void SetMode(const QString &mode);
    void ClickPicture(Picture *picture);
    void Spin(int delta);
    void SetCount(int n);

    // What the user sees.
    QString Value(int m) const;
    QString MapValue(int m) const;
    void CheckValues(const QMap<int, QString> &expected) const;
    void CheckGridsAgree() const;
    void CheckUnlocked() const;
    void CheckLocked() const;
    void CheckTexts(int n) const;
    QRect DrawnRect(StringGrid *grid, int column, int row) const;
    QColor Background(const QImage &image, StringGrid *grid, int column, int row) const;
    bool HasRedText(const QImage &image, StringGrid *grid, int column, int row) const;

    TForm1 *form = nullptr;
};

// ------------------------------------------------------------------ helpers

// The widget under the cell's centre, where a real click lands: for a header
// cell that is the header view's viewport, since a header view (a scroll
// area) drops mouse events sent to itself.
inline QWidget *MainWindowFixture::Target(StringGrid *grid, QPoint cell, QPoint *local) const
{
    QWidget *w = grid->WidgetAt(cell.x(), cell.y(), local);
    if (!w)
        qFatal("no widget for cell (%d, %d)", cell.x(), cell.y());
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w); area && area->viewport() != w) {
        *local = area->viewport()->mapFrom(w, *local);
        w = area->viewport();
    }
    return w;
}

// Press on one cell, move there with the left button held, release: the
// release goes to the widget that took the press, as the mouse grab does.
inline void MainWindowFixture::Drag(StringGrid *grid, QPoint from, QPoint to)
{
    QPoint a, b;
    QWidget *wa = Target(grid, from, &a);
    QWidget *wb = Target(grid, to, &b);
    const QPoint end = wa->mapFromGlobal(wb->mapToGlobal(b));
    QTest::mousePress(wa, Qt::LeftButton, {}, a);
    if (end != a) {
        QMouseEvent move(QEvent::MouseMove, QPointF(end), QPointF(wa->mapToGlobal(end)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(wa, &move);
    }
    QTest::mouseRelease(wa, Qt::LeftButton, {}, end);
}

inline void MainWindowFixture::Click(StringGrid *grid, QPoint cell, Qt::MouseButton button)
{
    QPoint p;
    QWidget *w = Target(grid, cell, &p);
    QTest::mouseClick(w, button, {}, p);
}

inline void MainWindowFixture::SetMode(const QString &mode)
{
    QRadioButton *radio = mode == QLatin1String("0") ? form->rbPon0 : mode == QLatin1String("X") ? form->rbPonX : form->rbPon1;
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    QVERIFY(radio->isChecked());
}

inline void MainWindowFixture::ClickPicture(Picture *picture)
{
    QVERIFY2(picture->isVisible(), "a hidden picture cannot be clicked");
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
}

inline void MainWindowFixture::Spin(int delta)
{
    QToolButton *button = delta > 0 ? form->udUno->UpButton() : form->udUno->DownButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

inline void MainWindowFixture::SetCount(int n)
{
    for (int guard = 0; form->Doc->NumVar() != n && guard < 10; ++guard)
        Spin(n > form->Doc->NumVar() ? 1 : -1);
    QCOMPARE(form->Doc->NumVar(), n);
}

inline QString MainWindowFixture::Value(int m) const { return form->sgVerdad->Cell(form->Doc->NumVar() + 1, m + 1); }

inline QString MainWindowFixture::MapValue(int m) const
{
    const MapCell cell = MapCellOfIndex(m, form->Doc->NumVar());
    return form->sgKarna->Cell(cell.column, cell.row);
}

// Every row not named holds no value; each map cell mirrors its row. Lists,
// so that a failure names the first row index that differs.
inline void MainWindowFixture::CheckValues(const QMap<int, QString> &expected) const
{
    QStringList truth, map, wantTruth, wantMap;
    for (int m = 0; m < (1 << form->Doc->NumVar()); ++m) {
        const QString mode = expected.value(m);
        truth << Value(m);
        map << MapValue(m);
        wantTruth << (mode.isEmpty() ? QString() : TruthText(mode));
        wantMap << mode;
    }
    QCOMPARE(truth, wantTruth);
    QCOMPARE(map, wantMap);
}

inline void MainWindowFixture::CheckGridsAgree() const
{
    QStringList truth, map;
    for (int m = 0; m < (1 << form->Doc->NumVar()); ++m) {
        const QString v = Value(m);
        QVERIFY2(v.isEmpty() || v == TruthText("0") || v == TruthText("1") || v == TruthText("X"), qPrintable(v));
        truth << v.trimmed();
        map << MapValue(m);
    }
    QCOMPARE(map, truth);
}

inline void MainWindowFixture::CheckUnlocked() const
{
    QVERIFY(form->Unlock->isVisible());
    QVERIFY(!form->Lock->isVisible());
    QVERIFY(form->sbBorrar->isVisible());
    QVERIFY(form->lblBorrar->isVisible());
    for (QWidget *w : std::initializer_list<QWidget *>{form->udUno, form->rbPon0, form->rbPon1, form->rbPonX})
        QVERIFY(w->isEnabled());
}

inline void MainWindowFixture::CheckLocked() const
{
    QVERIFY(!form->Unlock->isVisible());
    QVERIFY(form->Lock->isVisible());
    QVERIFY(!form->sbBorrar->isVisible());
    QVERIFY(!form->lblBorrar->isVisible());
    for (QWidget *w : std::initializer_list<QWidget *>{form->udUno, form->rbPon0, form->rbPon1, form->rbPonX})
        QVERIFY(!w->isEnabled());
}

// Headers, indices and bits for n variables, no values: nothing stale. Each
// cell is listed with its place, so that a failure names it.
inline void MainWindowFixture::CheckTexts(int n) const
{
    StringGrid *t = form->sgVerdad, *k = form->sgKarna;
    QCOMPARE(t->ColCount(), n + 2);
    QCOMPARE(t->RowCount(), (1 << n) + 1);
    auto entry = [](int c, int r, const QString &text) { return QStringLiteral("(%1,%2) '%3'").arg(c).arg(r).arg(text); };
    QStringList actual, expected;
    for (int r = 0; r <= (1 << n); ++r) {
        for (int c = 0; c <= n + 1; ++c) {
            const int m = r - 1;
            QString want;
            if (r == 0)
                want = c == 0 ? QString() : c == n + 1 ? QStringLiteral(" =") : QStringLiteral(" ") + QChar('a' + c - 1);
            else if (c == 0)
                want = QStringLiteral("%1").arg(m, 3);
            else if (c <= n)
                want = ((m >> (n - c)) & 1) ? QStringLiteral(" 1") : QStringLiteral(" 0");
            actual << entry(c, r, t->Cell(c, r));
            expected << entry(c, r, want);
        }
    }
    QCOMPARE(actual, expected);

    const int R = n / 2, C = n - R;
    QCOMPARE(k->ColCount(), (1 << C) + 1);
    QCOMPARE(k->RowCount(), (1 << R) + 1);
    actual.clear();
    expected.clear();
    for (int r = 0; r <= (1 << R); ++r) {
        for (int c = 0; c <= (1 << C); ++c) {
            const QString want = r == 0 && c > 0 ? GrayBits(c - 1, C) : c == 0 && r > 0 ? GrayBits(r - 1, R) : QString();
            actual << entry(c, r, k->Cell(c, r));
            expected << entry(c, r, want);
        }
    }
    QCOMPARE(actual, expected);
}

// The part of a cell that the cell's painting covers (its grid line excluded),
// in the grid widget's coordinates, as grab() returns them.
inline QRect MainWindowFixture::DrawnRect(StringGrid *grid, int column, int row) const
{
    QPoint local;
    QWidget *w = Target(grid, QPoint(column, row), &local);
    const QPoint centre = w->mapTo(grid, local);
    const QRect cell = grid->CellRect(column, row).translated(grid->frameWidth(), grid->frameWidth());
    if (!cell.contains(centre))
        qFatal("cell rectangle and click point disagree for (%d, %d)", column, row);
    return cell.adjusted(0, 0, -1, -1);
}

// A pixel near the inner bottom-right corner, away from the text and the
// cell's edges and focus rectangle.
inline QColor MainWindowFixture::Background(const QImage &image, StringGrid *grid, int column, int row) const
{
    const QRect r = DrawnRect(grid, column, row);
    return image.pixelColor(r.right() - 3, r.bottom() - 3);
}

inline bool MainWindowFixture::HasRedText(const QImage &image, StringGrid *grid, int column, int row) const
{
    const QRect r = DrawnRect(grid, column, row);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (IsRed(image.pixelColor(x, y)))
                return true;
    return false;
}

// ------------------------------------------------------------------ fixture

inline void MainWindowFixture::SetUpTestCase() { SetUpApplication(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

inline void MainWindowFixture::OpenWindow()
{
    form = new TForm1;
    form->AboutBox = new TAboutBox(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

inline void MainWindowFixture::CloseWindow()
{
    prompts::SetAnswers(nullptr);
    delete form;
    form = nullptr;
}

} // namespace quintora::testing
