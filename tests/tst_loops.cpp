// The answer drawn on the real window, offscreen: a branch's terms as loops
// of colours that stay apart, keys that move the light, a branch copied as a
// formula, and what a screen reader hears of the lit cells.
#include "main.h"
#include "prompts.h"
#include "window_helpers.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <array>
#include <cmath>

using namespace quintora;
using namespace quintora::testing;

class TestLoops : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keysMoveTheLight();
    void branchDrawsEveryLoop_data();
    void branchDrawsEveryLoop();
    void loopColoursStayApart_data();
    void loopColoursStayApart();
    void copyFormula_data();
    void copyFormula();
    void litCellsAreDescribed();

private:
    std::unique_ptr<TForm1> f;
    prompts::Answers answers;
};

void TestLoops::initTestCase()
{
    SetUpApplication(*qApp);
    prompts::SetAnswers(&answers);
}

void TestLoops::init()
{
    f = std::make_unique<TForm1>();
    f->Random = std::make_unique<LcgRandom>(11);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
}

void TestLoops::cleanup() { f.reset(); }

// Keys in the tree: the term made current lights its cells as a click
// does; the branch above draws its loops instead; Return lights again.
void TestLoops::keysMoveTheLight()
{
    SetValues(*f, QStringLiteral("1100110000000000")); // |a·|c alone
    f->sbHazloClick();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QTreeWidgetItem *branch = TForm1::FindSolutionNode(f->tvSolu, kKarnaughCaption, true);
    ClickNode(*f, branch);
    QVERIFY(f->tvSolu->hasFocus());
    QTest::keyClick(f->tvSolu, Qt::Key_Down);
    QCOMPARE(f->tvSolu->currentItem(), branch->child(0));
    const QList<int> lit{0, 1, 4, 5};
    QCOMPARE(LitRows(*f), lit);
    QCOMPARE(f->sgKarna->CurrentCell(), QPoint(0, 0));
    QCOMPARE(f->Doc->Loops(), QStringList());

    QTest::keyClick(f->tvSolu, Qt::Key_Up);
    QCOMPARE(LitRows(*f), QList<int>{});
    QCOMPARE(f->Doc->Loops(), QStringList{QStringLiteral("0-0-")});

    QTest::keyClick(f->tvSolu, Qt::Key_Down);
    // A release on the map puts the light out; Return on the term lights it again.
    QPoint local;
    QWidget *w = f->sgKarna->WidgetAt(4, 4, &local);
    QTest::mouseClick(w, Qt::LeftButton, {}, local);
    QCOMPARE(LitRows(*f), QList<int>{});
    f->tvSolu->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->tvSolu, Qt::Key_Return);
    QCOMPARE(LitRows(*f), lit);
}

// A minimal form's branch draws every term as a loop of its own colour: a
// pixel of a term's colour lies only on that term's cells, every cell on the
// edge of a term's block shows its colour (where the block is cut by the
// map's edge it stays open there), and the truth table's covered rows are
// tinted. A click on one term goes back to the green fill alone.
void TestLoops::branchDrawsEveryLoop_data()
{
    QTest::addColumn<int>("numVar");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("branch");

    QTest::newRow("4, two blocks") << 4 << "1100110000110011" << QString(kKarnaughCaption);
    QTest::newRow("4, the corners wrap") << 4 << "1010000000001010" << QString(kKarnaughCaption);
    QTest::newRow("4, sums of the zeros") << 4 << "0011001111001100" << QString(kKarnaughPosCaption);
    QTest::newRow("5, wrapping columns") << 5 << "10100000000000001010000000000011" << QString(kKarnaughCaption);
    QString eight(256, QLatin1Char('0'));
    for (int m = 0; m < 256; ++m)
        if ((m & 0x81) == 0x81 || (m & 0x3C) == 0)
            eight[m] = QLatin1Char('1');
    QTest::newRow("8, two wide blocks") << 8 << eight << QString(kKarnaughCaption);
}

void TestLoops::branchDrawsEveryLoop()
{
    QFETCH(int, numVar);
    QFETCH(QString, values);
    QFETCH(QString, branch);
    SetCount(*f, numVar);
    SetValues(*f, values);
    f->sbHazloClick();
    QTreeWidgetItem *node = TForm1::FindSolutionNode(f->tvSolu, branch, true);
    ClickNode(*f, node);
    const QStringList loops = f->Doc->Loops();
    QCOMPARE(loops.size(), node->childCount());
    QVERIFY(loops.size() >= 2);
    const int n = numVar, rows = 1 << MapRowVars(n), cols = 1 << MapColVars(n);
    f->sgKarna->RepaintAll();
    const QImage image = f->sgKarna->grab().toImage();
    auto covered = [&](int k, int col, int row) { // map positions from 0; false outside the map
        if (col < 0 || row < 0 || col >= cols || row >= rows)
            return false;
        return TermCovers(IndexOfMapCell(f->sgKarna->Cell(0, row + 1), f->sgKarna->Cell(col + 1, 0)), loops[k], n);
    };
    for (int k = 0; k < loops.size(); ++k) {
        const QColor colour = TForm1::LoopPen(k).color();
        QList<QPoint> shown; // cells holding a pixel of the colour
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                const QRect r = f->sgKarna->CellRect(col + 1, row + 1);
                bool found = false;
                for (int y = r.top(); y <= r.bottom() && !found; ++y)
                    for (int x = r.left(); x <= r.right() && !found; ++x)
                        found = image.pixelColor(x, y) == colour;
                if (found)
                    shown << QPoint(col, row);
            }
        }
        // Along the map's edge a block open there: the term takes in the
        // opposite edge's cells of the same line.
        auto closedSide = [&](int col, int row, int dc, int dr) {
            const int c = col + dc, r = row + dr;
            if (c >= 0 && r >= 0 && c < cols && r < rows)
                return !covered(k, c, r);
            const int wc = (c + cols) % cols, wr = (r + rows) % rows;
            return !covered(k, wc, wr);
        };
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                const bool on = shown.contains(QPoint(col, row));
                if (!covered(k, col, row)) {
                    QVERIFY2(!on, qPrintable(QStringLiteral("term %1 drawn on cell %2,%3").arg(k).arg(col).arg(row)));
                    continue;
                }
                const bool edge = closedSide(col, row, -1, 0) || closedSide(col, row, 1, 0)
                                  || closedSide(col, row, 0, -1) || closedSide(col, row, 0, 1);
                if (edge)
                    QVERIFY2(on, qPrintable(QStringLiteral("term %1 missing on cell %2,%3").arg(k).arg(col).arg(row)));
            }
        }
    }
    // The truth table: a covered row's value cell tinted, another plain.
    auto valuePixel = [&](int m) {
        f->sgVerdad->scrollToItem(f->sgVerdad->item(m, n + 1));
        const QImage shot = f->sgVerdad->grab().toImage();
        const QRect r = f->sgVerdad->CellRect(n + 1, m + 1);
        return shot.pixelColor(r.right() - 2, r.bottom() - 2);
    };
    for (int m = 0; m < RowCount(n); m += std::max(1, RowCount(n) / 16)) {
        bool any = false;
        for (const QString &loop : loops)
            any = any || TermCovers(m, loop, n);
        if (any)
            QVERIFY2(valuePixel(m) != QColor(0xEE, 0xFF, 0xDD), qPrintable(QString::number(m)));
        else
            QCOMPARE(valuePixel(m), QColor(0xEE, 0xFF, 0xDD));
    }
    // The legend: each term shows its colour; a click on one term goes
    // back to the green fill of that term alone, and the icons come back.
    QVERIFY(node->child(0)->toolTip(0).contains(TForm1::LoopColourName(0)));
    ClickNode(*f, node->child(1));
    QCOMPARE(f->Doc->Loops(), QStringList());
    QCOMPARE(f->Doc->Lit(), loops[1]);
    QCOMPARE(node->child(0)->toolTip(0), node->child(0)->text(0));
    const QImage after = f->sgKarna->grab().toImage();
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            QVERIFY(after.pixelColor(x, y) != TForm1::LoopPen(0).color());
}

// The loops' colours stay apart for readers with each common kind of colour
// blindness (Machado, Oliveira and Fernandes' simulation at full severity,
// colour difference in CIELAB), and each stands out from the map's grey in
// colour and in luminance.
void TestLoops::loopColoursStayApart_data()
{
    QTest::addColumn<QList<double>>("matrix"); // row-major, on linear RGB
    QTest::newRow("normal vision") << QList<double>{1, 0, 0, 0, 1, 0, 0, 0, 1};
    QTest::newRow("protanopia") << QList<double>{0.152286, 1.052583, -0.204868, 0.114503, 0.786281,
                                                 0.099216, -0.003882, -0.048116, 1.051998};
    QTest::newRow("deuteranopia") << QList<double>{0.367322, 0.860646, -0.227968, 0.280085, 0.672501,
                                                   0.047413, -0.011820, 0.042940, 0.968881};
    QTest::newRow("tritanopia") << QList<double>{1.255528, -0.076749, -0.178779, -0.078411, 0.930809,
                                                 0.147602, 0.004733, 0.691367, 0.303900};
}

void TestLoops::loopColoursStayApart()
{
    QFETCH(QList<double>, matrix);
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto lab = [&](QColor colour) {
        const double in[3] = {linear(colour.redF()), linear(colour.greenF()), linear(colour.blueF())};
        double rgb[3];
        for (int i = 0; i < 3; ++i)
            rgb[i] = std::clamp(matrix[3 * i] * in[0] + matrix[3 * i + 1] * in[1] + matrix[3 * i + 2] * in[2], 0.0, 1.0);
        const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
        const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
        const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
        auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
        return std::array<double, 4>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)), y};
    };
    const int colours = 7; // then the same colours again, dashed
    QCOMPARE(TForm1::LoopPen(colours).color(), TForm1::LoopPen(0).color());
    QVERIFY(TForm1::LoopPen(colours).style() != TForm1::LoopPen(0).style());
    const auto grey = lab(kMapGrey);
    for (int i = 0; i < colours; ++i) {
        const auto a = lab(TForm1::LoopPen(i).color());
        QVERIFY2(std::hypot(a[0] - grey[0], a[1] - grey[1], a[2] - grey[2]) >= 30, qPrintable(TForm1::LoopColourName(i)));
        // Luminance contrast with the grey map, as WCAG measures it.
        QVERIFY2((grey[3] + 0.05) / (a[3] + 0.05) >= 1.75, qPrintable(TForm1::LoopColourName(i)));
        for (int j = i + 1; j < colours; ++j) {
            const auto b = lab(TForm1::LoopPen(j).color());
            const double difference = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
            QVERIFY2(difference >= 15, qPrintable(QStringLiteral("%1 and %2: %3").arg(TForm1::LoopColourName(i),
                                                                                        TForm1::LoopColourName(j)).arg(difference)));
        }
    }
}

// Ctrl+C on any item of a branch copies the branch as one formula; the
// context menu's second entry copies it as LaTeX.
void TestLoops::copyFormula_data()
{
    QTest::addColumn<int>("numVar");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("item"); // a branch, or a term of it
    QTest::addColumn<bool>("latex");
    QTest::addColumn<QString>("expected");

    const QString sop = QString::fromUtf8("F = a·|c + |a·b·c"), sopLatex = QStringLiteral("F = a\\overline{c} + \\overline{a}bc");
    QTest::newRow("sum, from the branch") << 3 << "00011010" << "Karnaugh" << false << sop;
    QTest::newRow("sum, from a term") << 3 << "00011010" << QString::fromUtf8("a·|c") << false << sop;
    QTest::newRow("sum as LaTeX") << 3 << "00011010" << "Karnaugh" << true << sopLatex;
    QTest::newRow("product of sums") << 3 << "01010000" << "Karnaugh P.O.S." << false
                                     << QString::fromUtf8("F = |a·c");
    QTest::newRow("product of sums, brackets") << 3 << "01110000" << "Karnaugh P.O.S." << false
                                               << QString::fromUtf8("F = |a·(b+c)");
    QTest::newRow("product of sums as LaTeX") << 3 << "01110000" << "Karnaugh P.O.S." << true
                                              << QStringLiteral("F = \\overline{a}(b+c)");
    QTest::newRow("all ones, the sum") << 3 << "11111111" << "Karnaugh" << false << "F = 1";
    QTest::newRow("all ones, the empty product") << 3 << "11111111" << "Karnaugh P.O.S." << false << "F = 1";
    QTest::newRow("maxterms as LaTeX") << 3 << "11111110" << "P.O.S. MaxTerm" << true
                                       << QStringLiteral("F = (\\overline{a}+\\overline{b}+\\overline{c})");
}

void TestLoops::copyFormula()
{
    QFETCH(int, numVar);
    QFETCH(QString, values);
    QFETCH(QString, item);
    QFETCH(bool, latex);
    QFETCH(QString, expected);
    SetCount(*f, numVar);
    SetValues(*f, values);
    f->sbHazloClick();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    QTreeWidgetItem *node = TForm1::FindSolutionNode(f->tvSolu, item, true);
    QVERIFY2(node, qPrintable(item));
    ClickNode(*f, node);
    QGuiApplication::clipboard()->clear();
    if (latex) {
        const QList<QAction *> actions = f->tvSolu->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QString::fromUtf8("Copiar fórmula"));
        QCOMPARE(actions[1]->text(), QStringLiteral("Copiar como LaTeX"));
        QCOMPARE(f->tvSolu->contextMenuPolicy(), Qt::ActionsContextMenu);
        actions[1]->trigger();
    } else {
        QTest::keyClick(f->tvSolu, Qt::Key_C, Qt::ControlModifier);
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

// A screen reader hears, on a cell of the lit term, that it is part of it;
// on a cell of the loops, which terms take it in.
void TestLoops::litCellsAreDescribed()
{
    SetValues(*f, QStringLiteral("1100110000110011"));
    f->sbHazloClick();
    QAccessibleInterface *map = QAccessible::queryAccessibleInterface(f->sgKarna);
    QVERIFY(map && map->tableInterface());
    auto description = [&](int m) {
        const MapCell cell = MapCellOfIndex(m, 4);
        QAccessibleInterface *c = map->tableInterface()->cellAt(cell.row - 1, cell.column - 1);
        return c ? c->text(QAccessible::Description) : QStringLiteral("no cell");
    };
    QTreeWidgetItem *term = TForm1::FindSolutionNode(f->tvSolu, QString::fromUtf8("|a·|c"), true);
    QVERIFY(term);
    ClickNode(*f, term);
    QCOMPARE(description(5), QString::fromUtf8("Parte del término iluminado: |a·|c"));
    QCOMPARE(description(2), QString());
    ClickNode(*f, term->parent());
    QVERIFY2(description(5).startsWith(QString::fromUtf8("Parte de los términos: |a·|c (")), qPrintable(description(5)));
    QCOMPARE(description(2), QString());
    QPoint local;
    QWidget *w = f->sgKarna->WidgetAt(1, 1, &local);
    QTest::mouseClick(w, Qt::LeftButton, {}, local);
    QCOMPARE(description(5), QString());
}

QTEST_MAIN(TestLoops)
#include "tst_loops.moc"
