// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Berechnen.h"

#include "Store.h"

#include <cmath>
#include <optional>

namespace ostavel {

namespace checks {

bool Anlagebetrag(EntryText& entry, DecimalSeparator separator, Eingaben& values) {
    const auto value = TryStrToFloat(entry.text, separator);
    if (!value)
        return false;
    const double amount = roundToDouble(*value);
    if (std::isinf(amount) || !(amount >= LowestAmount)) // beyond a double, or below 1
        return false;
    values.Anlagebetrag = amount;
    return true;
}

bool Anlagedauer(EntryText& entry, DecimalSeparator separator, Eingaben& values) {
    const auto value = TryStrToFloat(entry.text, separator);
    if (!value)
        return false;
    const Extended days = trunc(*value); // whatever its size
    if (days < ext(LowestDuration) || days > ext(HighestDuration))
        return false;
    values.Anlagedauer = static_cast<std::int32_t>(roundToDouble(days)); // a whole number, exactly
    // Written back before the rate is read; stays even if a later entry fails.
    entry.writeBack = IntToStr(values.Anlagedauer);
    return true;
}

bool Zinssatz(EntryText& entry, DecimalSeparator separator, Eingaben& values) {
    const auto percent = TryStrToFloat(entry.text, separator);
    if (!percent)
        return false;
    const double rate = roundToDouble(*percent * K);
    // An infinite rate (a product beyond a double) is above the bound too.
    if (!(rate <= HighestDailyRate) || rate < LowestDailyRate)
        return false;
    values.Tageszinssatz = rate;
    return true;
}

bool Zinsverrechnung(EntryText& entry, DecimalSeparator, Eingaben& values) {
    for (const auto& art : Zinsverrechnungsarten) {
        if (entry.text == art.Text) {
            values.Verrechnungstage = art.Verrechnungstage;
            return true;
        }
    }
    return false; // none chosen, or a text that is no interval
}

} // namespace checks

namespace {

// A refused entry: beep, its warning, its default text back, the focus to it.
CommandOutcome warn(WindowOperations& window, const WarningInfo& warning,
                    DecimalSeparator separator) {
    window.Beep();
    window.ShowWarning(std::string(warning.Message));
    if (const auto defaultText = DefaultText(warning.control, separator))
        window.SetText(warning.control, *defaultText);
    window.SetFocus(warning.control);
    return {CommandOutcome::Kind::Warned, warning.number, {}};
}

} // namespace

CommandOutcome Berechnen(WindowOperations& window) {
    const DecimalSeparator separator = window.GetDecimalSeparator();

    Eingaben values;
    EntryText entry;
    for (std::size_t k = 0; k < Warnings.size(); ++k) {
        const WarningInfo& warning = Warnings[k];
        const bool firstOfEntry = k == 0 || Warnings[k - 1].control != warning.control;
        // Reading and converting an entry may fail in any way; every failure
        // is the entry's warning.
        bool passed = false;
        try {
            if (firstOfEntry) {
                entry.text = window.GetText(warning.control);
                entry.writeBack.reset();
            }
            passed = warning.check(entry, separator, values);
        } catch (...) {
        }
        if (!passed)
            return warn(window, warning, separator);
        const bool lastOfEntry =
            k + 1 == Warnings.size() || Warnings[k + 1].control != warning.control;
        if (lastOfEntry && entry.writeBack)
            window.SetText(warning.control, *entry.writeBack);
    }

    const Zinsergebnis result = Zinsberechnung(values.Anlagebetrag, values.Anlagedauer,
                                               values.Tageszinssatz, values.Verrechnungstage);
    window.SetText(Control::Zinsertrag, FormatFloat(result.Zinsertrag, separator));
    window.SetText(Control::EffZinssatz, FormatFloat(result.Rendite, separator));
    window.Beep();
    return {CommandOutcome::Kind::Computed, {}, result, values};
}

} // namespace ostavel
