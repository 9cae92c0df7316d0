// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/Berechnen.h"
#include "calc/Window.h"
#include "calc/Zinsplan.h"

#include <cstddef>
#include <string>
#include <vector>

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
    std::vector<Planzeile> plan; // when asked for
    // Warned
    Warning warning{};
    // Warned and Failed: the text the box shows, or what is wrong with a line
    std::string message;
};

// With `withPlan` a computed case carries its interest plan as well.
CaseResult RunCase(const EntryTexts& entries, DecimalSeparator separator, bool withPlan = false);

// A batch line that does not hold one text for each entry, `count` in all.
CaseResult MalformedLine(std::size_t count);

} // namespace ostavel::cli
