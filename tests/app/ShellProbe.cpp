// A stand-in main window for the shell's close paths: the same title, size
// and "schliessen" button place as the program's window, wired to the shell
// the same way.

#include "calc/FloatEnvironment.h"
#include "vcl/QtApplication.h"
#include "vcl/SessionEnd.h"

#include <QPushButton>
#include <QWidget>

int main() {
    vcl::TQtApplication app;
    ostavel::InitFloatEnvironment();
    const auto terminate = [] { QCoreApplication::exit(0); };
    vcl::TSessionEnd sessionEnd(terminate);

    QWidget form;
    form.setWindowTitle("Ostavel");
    form.resize(297, 288);
    auto* close = new QPushButton("schliessen", &form);
    close->setGeometry(8, 258, 65, 23);
    QObject::connect(close, &QPushButton::clicked, terminate);
    vcl::CloseEndsProgram(&form, terminate);
    form.show();
    QApplication::exec();
    return 0;
}
