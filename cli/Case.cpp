// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Case.h"

#include "calc/Exceptions.h"
#include "calc/TextWindow.h"

#include <utility>

namespace ostavel::cli {

// Runs one case through the calculate command on a TextWindow and sorts what happens into the
// three kinds of CaseResult: an Exception becomes Failed, a refused entry Warned, the rest
// Computed. MalformedLine builds a Failed result without running the command, for a line that
// cannot fill the entries.
CaseResult RunCase(const EntryTexts& entries, DecimalSeparator separator, bool withPlan) {
    TextWindow window(entries, separator);
    CaseResult result;
    CommandOutcome outcome;
    try {
        outcome = Berechnen(window);
        // Zinsplan repeats the computation and can throw as well, so it stays inside the try.
        if (withPlan && outcome.kind == CommandOutcome::Kind::Computed) {
            const Eingaben& in = outcome.inputs;
            result.plan = Zinsplan(in.Anlagebetrag, in.Anlagedauer, in.Tageszinssatz,
                                   in.Verrechnungstage);
        }
    } catch (const Exception& error) {
        // The computation's error, as the error box would show it.
        result.kind = CaseResult::Kind::Failed;
        result.message = MessageWithFullStop(error.Message);
        return result;
    }
    if (outcome.kind == CommandOutcome::Kind::Warned) {
        result.kind = CaseResult::Kind::Warned;
        result.warning = outcome.warning;
        result.message = std::move(window.warning);
        return result;
    }
    result.kind = CaseResult::Kind::Computed;
    // The shown texts come from the window, the unrounded numbers below from the outcome.
    result.days = std::move(window.text(Control::Anlagedauer));
    result.zinsertrag = std::move(window.text(Control::Zinsertrag));
    result.rendite = std::move(window.text(Control::EffZinssatz));
    result.endkapital = outcome.result.Endkapital;
    result.exactZinsertrag = outcome.result.Zinsertrag;
    result.exactRendite = outcome.result.Rendite;
    return result;
}

CaseResult MalformedLine(std::size_t count) {
    CaseResult result;
    result.kind = CaseResult::Kind::Failed;
    // With three texts the message ends in "3 gefunden".
    result.message = "Zeile ungültig: " + std::to_string(EntryCount) +
                     " durch TAB getrennte Texte erwartet, " + std::to_string(count) + " gefunden";
    return result;
}

} // namespace ostavel::cli
