// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/Berechnen.h"
#include "calc/Window.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace ostavel::cli {

// One case run through the calculate command over plain strings.
struct CaseResult {
    enum class Kind { Computed, Warned, Failed } kind = Kind::Failed;
    // Computed
    std::string days;       // the day count as written back
    std::string zinsertrag; // interest earned as shown
    std::string rendite;    // yield as shown
    double endkapital = 0;
    Extended exactZinsertrag;
    Extended exactRendite;
    // Warned
    Warning warning{};
    // Warned and Failed: the text the box shows
    std::string message;
};

CaseResult RunCase(std::string_view amount, std::string_view days, std::string_view rate,
                   std::string_view interval, DecimalSeparator separator);

} // namespace ostavel::cli
