// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Program.h"
#include "ui/Unit1.h"

// The command line is not read, neither by the program nor by Qt.
int main() {
    TApplication application("ostavel");
    PrepareApplication(application);
    StartGuarded([] {
        Application->Initialize();
        Application->SetTitle(QStringLiteral("Ostavel"));
        Application->CreateForm(Form1);
        Application->Run();
    });
    return 0;
}
