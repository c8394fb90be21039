// The about dialog.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quintora {

class Picture;

// Child widgets are public members, each set by the constructor, so code holding the dialog can
// reach them.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    Picture *Image2;
    QLabel *lblVer, *lblAuthor, *lblMail, *lblWeb, *lblNotation;
    QPushButton *BitBtn1;
};

} // namespace quintora
