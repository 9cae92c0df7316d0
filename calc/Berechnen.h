// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NumberText.h"
#include "Window.h"
#include "Zinsberechnung.h"

#include <cstdint>

namespace ostavel {

// K: the double nearest to 1/36000. Daily rate = annual percent * K.
inline constexpr double K = 0x1.D208A5A912E32p-16;
inline constexpr double HighestDailyRate = 0.0025;
inline constexpr double LowestDailyRate = 0.00000003;
inline constexpr double LowestAmount = 1.0;
inline constexpr std::int32_t LowestDuration = 1;
inline constexpr std::int32_t HighestDuration = 50000;

// How one run of the command ended.
struct CommandOutcome {
    enum class Kind { Computed, Warned } kind;
    Warning warning{};     // when Warned
    Zinsergebnis result{}; // when Computed: the values behind the two texts
};

// The calculate command: reads and checks the four entries in order, writes
// back the whole day count, computes, writes interest earned then yield, and
// beeps once. A refused entry beeps, shows its warning, restores its default
// text and takes the focus. The computation is not guarded: its EOverflow
// leaves the command before any result is written.
CommandOutcome Berechnen(WindowOperations& window);

} // namespace ostavel
