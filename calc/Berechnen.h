// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NumberText.h"
#include "Window.h"
#include "Zinsberechnung.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostavel {

// K: the double nearest to 1/36000. Daily rate = annual percent * K.
inline constexpr double K = 0x1.D208A5A912E32p-16;
inline constexpr double HighestDailyRate = 0.0025;
inline constexpr double LowestDailyRate = 0.00000003;
inline constexpr double LowestAmount = 1.0;
inline constexpr std::int32_t LowestDuration = 1;
inline constexpr std::int32_t HighestDuration = 50000;

// The warnings, numbered in the order the command checks them.
enum class Warning : int { Anlagebetrag = 1, Anlagedauer = 2, Zinssatz = 3, Zinsverrechnung = 4 };

// What the checks make of the entries: the arguments of Zinsberechnung.
struct Eingaben {
    double Anlagebetrag = 0;
    std::int32_t Anlagedauer = 0;
    double Tageszinssatz = 0;
    std::int32_t Verrechnungstage = 0;
};

// An entry's text while its checks run. A check that writes the entry back
// in a normal form (the whole day count) puts that text in writeBack; it is
// written once every check of the entry has passed.
struct EntryText {
    std::string text;
    std::optional<std::string> writeBack;
};

// One check of an entry: true when the text passes, with its value put into
// `values`. Any exception it raises counts as a failure.
using EntryCheck = bool (*)(EntryText& entry, DecimalSeparator separator, Eingaben& values);

namespace checks {
bool Anlagebetrag(EntryText& entry, DecimalSeparator separator, Eingaben& values);
bool Anlagedauer(EntryText& entry, DecimalSeparator separator, Eingaben& values);
bool Zinssatz(EntryText& entry, DecimalSeparator separator, Eingaben& values);
bool Zinsverrechnung(EntryText& entry, DecimalSeparator separator, Eingaben& values);
} // namespace checks

// A warning: its number, the entry it refuses, its message and the check
// whose failure shows it. The command runs the checks in this order; an
// entry's checks stand together, and its text is read once, before its first.
struct WarningInfo {
    Warning number;
    Control control;
    std::string_view Message;
    EntryCheck check;
};

inline constexpr std::array<WarningInfo, 4> Warnings{{
    {Warning::Anlagebetrag, Control::Anlagebetrag, "Anlage-Betrag ungültig!", checks::Anlagebetrag},
    {Warning::Anlagedauer, Control::Anlagedauer, "Anlage-Dauer ungültig!", checks::Anlagedauer},
    {Warning::Zinssatz, Control::Zinssatz, "Zinssatz ungültig!", checks::Zinssatz},
    {Warning::Zinsverrechnung, Control::Zinsverrechnung, "Bitte Zinsverrechnung auswählen!",
     checks::Zinsverrechnung},
}};

static_assert(
    [] {
        std::size_t entry = 0; // the entry whose checks run
        for (std::size_t k = 0; k < Warnings.size(); ++k) {
            const auto control = static_cast<std::size_t>(Warnings[k].control);
            if (static_cast<std::size_t>(Warnings[k].number) != k + 1 || control < entry ||
                control > entry + 1 || control >= EntryCount)
                return false;
            entry = control;
        }
        return entry + 1 == EntryCount;
    }(),
    "Warnings are numbered 1, 2, ... in checking order, every entry's checks together, in the "
    "order of the entries");

constexpr const WarningInfo& Info(Warning warning) {
    return Warnings[static_cast<std::size_t>(warning) - 1];
}

// How one run of the command ended.
struct CommandOutcome {
    enum class Kind { Computed, Warned } kind;
    Warning warning{};     // when Warned
    Zinsergebnis result{}; // when Computed: the values behind the two texts
    Eingaben inputs{};     // when Computed: the checked values it was computed from
};

// The calculate command: reads and checks the entries in order, writes back
// the whole day count, computes, writes interest earned then yield, and
// beeps once. A refused entry beeps, shows its warning, restores its default
// text and takes the focus. The computation is not guarded: its EOverflow
// leaves the command before any result is written.
CommandOutcome Berechnen(WindowOperations& window);

} // namespace ostavel
