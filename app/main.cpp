#include "calc/FloatEnvironment.h"
#include "ui/Unit1.h"
#include "vcl/Application.h"

int main(int argc, char* argv[]) {
    ostavel::InitFloatEnvironment();
    TApplication application(argc, argv);
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Ostavel"));
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
