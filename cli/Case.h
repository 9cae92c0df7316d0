// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/Berechnen.h"
#include "calc/Window.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace ostavel::cli {

// The entries a case fills, in the window's order: the controls the command
// checks, each with its warning (amount, days, rate, interval).
inline constexpr std::size_t EntryCount = static_cast<std::size_t>(std::ranges::count_if(
    Controls, [](const ControlInfo& info) { return info.warning.has_value(); }));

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
