// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Program.h"
#include "ui/Unit1.h"

#include <cstdio>

// The command line is not read, neither by the program nor by Qt.
int main() {
    ChoosePlatform();
    // Where no window can open, one line says why, instead of Qt's abort.
    if (const auto missing = MissingDisplay()) {
        std::fprintf(stderr, "ostavel: %s\n", missing->c_str());
        return 1;
    }
    FontsAhead fonts;
    auto guard = std::make_optional<PlatformStartGuard>();
    TApplication application("ostavel");
    guard.reset();
    fonts.Wait();
    PrepareApplication(application);
    StartGuarded([] {
        Application->Initialize();
        Application->SetTitle(QStringLiteral("Ostavel"));
        Application->CreateForm(Form1);
        Application->Run();
    });
    return 0;
}
