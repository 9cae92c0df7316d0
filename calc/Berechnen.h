#pragma once

#include "NumberText.h"
#include "Zinsberechnung.h"

#include <array>
#include <cstdint>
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

// What the calculate command needs of its window. The main window implements
// it over its controls; the command-line calculator and the tests over plain
// strings.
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

// The warnings, numbered 1 to 4 in the order the entries are checked.
enum class Warning : int { Anlagebetrag = 1, Anlagedauer = 2, Zinssatz = 3, Zinsverrechnung = 4 };
std::string_view WarningMessage(Warning warning);

// Default texts of the entries, restored after a refused entry. The rate's
// default is written with the separator in force, so it is never refused.
inline constexpr std::string_view DefaultAnlagebetrag = "0";
inline constexpr std::string_view DefaultAnlagedauer = "360";
std::string DefaultZinssatz(DecimalSeparator separator);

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
