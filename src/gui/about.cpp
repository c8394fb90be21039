/*
 * Builds a fixed-size about dialog with every child placed at set pixel coordinates instead of a
 * layout: a banner picture with a version label over it, three coloured credit lines over a sunken
 * panel, a line on the notation the solutions use, and a default OK button that accepts the
 * dialog. The dialog's background takes the palette's button colour.
 */
#include "about.h"

#include "controls.h"
#include "style.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace quintora {

namespace {

// Each credit line differs only in text, place, pixel size and colour; the font family is the same
// for all three.
QLabel *Line(QWidget *parent, const QString &text, int x, int y, int pixels, QColor colour)
{
    return NewLabel(parent, text, x, y, LayoutFont(QStringLiteral("Gentium Basic"), pixels), colour);
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Acerca de programa..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // 147 pixels fit the panel, which ends at 76 + 65 = 141; the extra 20 hold the notation line
    // at y 148.
    setFixedSize(268, 147 + 20);
    move(540, 304);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setFont(LayoutFont(QStringLiteral("MS Sans Serif"), 11));

    Image2 = new Picture(QStringLiteral(":/icons/banner.svg"), QSize(269, 77), this);
    Image2->move(-4, -4);
    lblVer = new QLabel(QStringLiteral("v " QUINTORA_VERSION), this);
    lblVer->setFont(LayoutFont(QStringLiteral("Gentium Book Basic"), 13));
    lblVer->adjustSize();
    lblVer->move(236, 52);

    auto *frame = new QFrame(this);
    frame->setGeometry(8, 76, 169, 65);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblAuthor = Line(this, QStringLiteral("Proyecto Quintora"), 24, 84, 13, QColor(0x00, 0x80, 0x00));
    lblMail = Line(this, QStringLiteral("quintora@example.org"), 20, 100, 13, QColor(0x80, 0x00, 0x00));
    lblWeb = Line(this, QStringLiteral("www.example.org"), 36, 116, 16, QColor(0x00, 0x00, 0x80));

    // Below the rest: how the solutions write a negated variable.
    lblNotation = NewLabel(this, QString::fromUtf8("Notación: |a significa a negada («no a»)."), 8, 148,
                           LayoutFont(QStringLiteral("MS Sans Serif"), 11), QColor(0x00, 0x00, 0x00));

    BitBtn1 = new QPushButton(QIcon(QStringLiteral(":/icons/ok.svg")), QStringLiteral("OK"), this);
    BitBtn1->setGeometry(184, 92, 75, 33);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace quintora
