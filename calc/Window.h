// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calculate command's window: its controls with their names, default
// texts and warnings, the crediting intervals, and the operations the
// command needs of it. The main window, the command-line calculator and the
// tests all take these from here.

#include "NumberText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostavel {

// The controls the calculate command reads or writes.
enum class Control {
    Anlagebetrag,
    Anlagedauer,
    Zinssatz,
    Zinsverrechnung,
    Zinsertrag,
    EffZinssatz
};
inline constexpr std::size_t ControlCount = 6;

// The warnings, numbered 1 to 4 in the order the entries are checked.
enum class Warning : int { Anlagebetrag = 1, Anlagedauer = 2, Zinssatz = 3, Zinsverrechnung = 4 };

// One control of the window. The default text is the one the window starts
// with and the one restored after a refused entry; numbers in it are written
// with ',' and take the separator in force when shown (see WithSeparator).
struct ControlInfo {
    Control control;
    std::string_view Name;
    std::optional<std::string_view> Default;
    std::optional<Warning> warning;
    std::string_view WarningMessage; // "" when the control has no warning
};

inline constexpr std::array<ControlInfo, ControlCount> Controls{{
    {Control::Anlagebetrag, "Anlagebetrag", "0", Warning::Anlagebetrag, "Anlage-Betrag ungültig!"},
    {Control::Anlagedauer, "Anlagedauer", "360", Warning::Anlagedauer, "Anlage-Dauer ungültig!"},
    {Control::Zinssatz, "Zinssatz", "1,00", Warning::Zinssatz, "Zinssatz ungültig!"},
    {Control::Zinsverrechnung, "Zinsverrechnung", std::nullopt, Warning::Zinsverrechnung,
     "Bitte Zinsverrechnung auswählen!"},
    {Control::Zinsertrag, "Zinsertrag", "0", std::nullopt, ""},
    {Control::EffZinssatz, "EffZinssatz", "0", std::nullopt, ""},
}};

static_assert(
    [] {
        for (std::size_t k = 0; k < Controls.size(); ++k)
            if (static_cast<std::size_t>(Controls[k].control) != k)
                return false;
        return true;
    }(),
    "Controls lists every control at the place of its enumerator");

// The entries the user fills in: the controls with a warning, which come
// first in Controls, in the order the command checks them.
inline constexpr std::size_t EntryCount = [] {
    std::size_t count = 0;
    while (count < Controls.size() && Controls[count].warning)
        ++count;
    return count;
}();

constexpr const ControlInfo& Info(Control control) {
    return Controls[static_cast<std::size_t>(control)];
}
constexpr std::string_view Name(Control control) {
    return Info(control).Name;
}
// The control a warning belongs to.
constexpr Control ControlOf(Warning warning) {
    for (const ControlInfo& info : Controls)
        if (info.warning == warning)
            return info.control;
    return Control::Anlagebetrag; // not reached: every warning has its control
}
std::string_view WarningMessage(Warning warning);

// The texts of the design (the defaults above, the rate entries of the
// window file) write their numbers with ','. Shown, they take the separator in
// force, so that the program never refuses a text of its own; what the user
// types stays as typed.
inline constexpr char DesignedSeparator = ',';
std::string WithSeparator(std::string_view designed, DecimalSeparator separator);

// A control's default text with the separator in force (see WithSeparator);
// nullopt for a control without one.
std::optional<std::string> DefaultText(Control control, DecimalSeparator separator);

// The crediting intervals: list entries of Zinsverrechnung and period lengths.
struct Zinsverrechnungsart {
    std::string_view Text;
    std::int32_t Verrechnungstage;
};
inline constexpr std::array<Zinsverrechnungsart, 4> Zinsverrechnungsarten{{
    {"monatlich", 30},
    {"vierteljährlich", 90},
    {"halbjährlich", 180},
    {"jährlich", 360},
}};

// What the calculate command needs of its window. The main window implements
// it over its controls; the command-line calculator and the tests use
// TextWindow.
class WindowOperations {
public:
    virtual ~WindowOperations() = default;

    // The text shown; for Zinsverrechnung the chosen entry or "" for none.
    virtual std::string GetText(Control control) = 0;
    // Replaces the text at once; not bound by any typing limit.
    virtual void SetText(Control control, const std::string& text) = 0;
    virtual void SetFocus(Control control) = 0;
    // The modal warning box: caption "Warnung", one OK button; returns when closed.
    virtual void ShowWarning(const std::string& message) = 0;
    virtual void Beep() = 0;
    // The decimal separator in force.
    virtual DecimalSeparator GetDecimalSeparator() = 0;
};

} // namespace ostavel
