// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Case.h"

#include "calc/Exceptions.h"

#include <array>

namespace ostavel::cli {

namespace {

// The window of the command-line calculator: six texts and nothing else.
class TextWindow final : public WindowOperations {
public:
    TextWindow(std::string_view amount, std::string_view days, std::string_view rate,
               std::string_view interval, DecimalSeparator separator)
        : separator_(separator) {
        text(Control::Anlagebetrag) = amount;
        text(Control::Anlagedauer) = days;
        text(Control::Zinssatz) = rate;
        text(Control::Zinsverrechnung) = interval;
        text(Control::Zinsertrag) = "0";
        text(Control::EffZinssatz) = "0";
    }

    std::string GetText(Control control) override { return text(control); }
    void SetText(Control control, const std::string& value) override { text(control) = value; }
    void SetFocus(Control) override {}
    void ShowWarning(const std::string& message) override { warning = message; }
    void Beep() override {}
    DecimalSeparator GetDecimalSeparator() override { return separator_; }

    std::string& text(Control control) { return texts_[static_cast<std::size_t>(control)]; }

    std::string warning;

private:
    std::array<std::string, 6> texts_;
    DecimalSeparator separator_;
};

} // namespace

CaseResult RunCase(std::string_view amount, std::string_view days, std::string_view rate,
                   std::string_view interval, DecimalSeparator separator) {
    TextWindow window(amount, days, rate, interval, separator);
    CaseResult result;
    CommandOutcome outcome;
    try {
        outcome = Berechnen(window);
    } catch (const Exception& error) {
        // The computation's error, as the error box would show it.
        result.kind = CaseResult::Kind::Failed;
        result.message = MessageWithFullStop(error.Message);
        return result;
    }
    if (outcome.kind == CommandOutcome::Kind::Warned) {
        result.kind = CaseResult::Kind::Warned;
        result.warning = outcome.warning;
        result.message = window.warning;
        return result;
    }
    result.kind = CaseResult::Kind::Computed;
    result.days = window.text(Control::Anlagedauer);
    result.zinsertrag = window.text(Control::Zinsertrag);
    result.rendite = window.text(Control::EffZinssatz);
    result.endkapital = outcome.result.Endkapital;
    result.exactZinsertrag = outcome.result.Zinsertrag;
    result.exactRendite = outcome.result.Rendite;
    return result;
}

} // namespace ostavel::cli
