// The program's entry: creates the windows, opens the file named on the
// command line, and runs the event loop.
#include "about.h"
#include "main.h"
#include "memory.h"
#include "nomvar.h"
#include "report.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    quintora::KeepFreedMemory();
    QApplication app(argc, argv);
    quintora::SetUpApplication(app);
    quintora::TForm1 Form1;
    quintora::TNomVars NomVars(&Form1);
    Form1.NomVars = &NomVars;
    quintora::TAboutBox AboutBox(&Form1);
    Form1.AboutBox = &AboutBox;
    quintora::TfrmReport frmReport(&Form1);
    Form1.frmReport = &frmReport;
    Form1.show();
    // A file given on the command line opens once the window is up, so its
    // messages have the window to stand over.
    const QStringList arguments = app.arguments().mid(1);
    QMetaObject::invokeMethod(&Form1, [&Form1, arguments] { Form1.OpenArguments(arguments); }, Qt::QueuedConnection);
    return app.exec();
}
