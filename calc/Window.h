// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calculate command's window: its controls with their names and default
// texts, the crediting intervals, and the operations the command needs of
// it. These texts are written here only: the main window writes them into
// its form (ui/Unit1.cpp), the page is built with them (web/WindowTexts.cpp),
// and the command-line calculator and the tests take them from here.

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

// One control of the window. The entries are the texts the user fills in;
// they come first, in the order the command checks them. The default text is
// the one the window starts with and the one restored after a refused
// entry; numbers in it are written with ',' and take the separator in force
// when shown (see WithSeparator).
struct ControlInfo {
    Control control;
    std::string_view Name;
    std::optional<std::string_view> Default;
    bool entry;
};

inline constexpr std::array<ControlInfo, ControlCount> Controls{{
    {Control::Anlagebetrag, "Anlagebetrag", "0", true},
    {Control::Anlagedauer, "Anlagedauer", "360", true},
    {Control::Zinssatz, "Zinssatz", "1,00", true},
    {Control::Zinsverrechnung, "Zinsverrechnung", std::nullopt, true},
    {Control::Zinsertrag, "Zinsertrag", "0", false},
    {Control::EffZinssatz, "EffZinssatz", "0", false},
}};

// The entries: the first controls, up to the first that is none.
inline constexpr std::size_t EntryCount = [] {
    std::size_t count = 0;
    while (count < Controls.size() && Controls[count].entry)
        ++count;
    return count;
}();

static_assert(
    [] {
        for (std::size_t k = 0; k < Controls.size(); ++k)
            if (static_cast<std::size_t>(Controls[k].control) != k ||
                Controls[k].entry != (k < EntryCount))
                return false;
        return true;
    }(),
    "Controls lists every control at the place of its enumerator, the entries first");

// The entries' texts, in the order of Controls.
using EntryTexts = std::array<std::string_view, EntryCount>;

constexpr const ControlInfo& Info(Control control) {
    return Controls[static_cast<std::size_t>(control)];
}
constexpr std::string_view Name(Control control) {
    return Info(control).Name;
}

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
    // The warning box: caption "Warnung", one OK button. The command goes on
    // with its next operation once this returns: the main window's box
    // returns when closed; the page plays the recorded operations after it
    // once the user has closed its box (web/page.js).
    virtual void ShowWarning(const std::string& message) = 0;
    virtual void Beep() = 0;
    // The decimal separator in force.
    virtual DecimalSeparator GetDecimalSeparator() = 0;
};

} // namespace ostavel
