// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Berechnen.h"

#include "Store.h"

#include <cmath>
#include <optional>

namespace ostavel {

namespace {

// Reading and converting an entry may fail in any way; every failure is the
// entry's warning, so the conversions report failure by value.
std::optional<double> readAmount(WindowOperations& window, DecimalSeparator separator) {
    try {
        const auto value = TryStrToFloat(window.GetText(Control::Anlagebetrag), separator);
        if (!value)
            return std::nullopt;
        const double amount = roundToDouble(*value);
        if (std::isinf(amount) || !(amount >= LowestAmount)) // beyond a double, or below 1
            return std::nullopt;
        return amount;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::int32_t> readDuration(WindowOperations& window, DecimalSeparator separator) {
    try {
        const auto value = TryStrToFloat(window.GetText(Control::Anlagedauer), separator);
        if (!value)
            return std::nullopt;
        const Extended days = trunc(*value); // whatever its size
        if (days < ext(LowestDuration) || days > ext(HighestDuration))
            return std::nullopt;
        return static_cast<std::int32_t>(roundToDouble(days)); // a whole number, exactly
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<double> readDailyRate(WindowOperations& window, DecimalSeparator separator) {
    try {
        const auto percent = TryStrToFloat(window.GetText(Control::Zinssatz), separator);
        if (!percent)
            return std::nullopt;
        const double rate = roundToDouble(*percent * K);
        // An infinite rate (a product beyond a double) is above the bound too.
        if (!(rate <= HighestDailyRate) || rate < LowestDailyRate)
            return std::nullopt;
        return rate;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::int32_t> readPeriod(WindowOperations& window) {
    try {
        const std::string text = window.GetText(Control::Zinsverrechnung);
        for (const auto& art : Zinsverrechnungsarten)
            if (text == art.Text)
                return art.Verrechnungstage;
        return std::nullopt; // none chosen, or a text that is no interval
    } catch (...) {
        return std::nullopt;
    }
}

// A refused entry: beep, its warning, its default text back, the focus to it.
CommandOutcome warn(WindowOperations& window, Warning warning, DecimalSeparator separator) {
    const Control entry = ControlOf(warning);
    window.Beep();
    window.ShowWarning(std::string(WarningMessage(warning)));
    if (const auto defaultText = DefaultText(entry, separator))
        window.SetText(entry, *defaultText);
    window.SetFocus(entry);
    return {CommandOutcome::Kind::Warned, warning, {}};
}

} // namespace

CommandOutcome Berechnen(WindowOperations& window) {
    const DecimalSeparator separator = window.GetDecimalSeparator();

    const auto amount = readAmount(window, separator);
    if (!amount)
        return warn(window, Warning::Anlagebetrag, separator);

    const auto days = readDuration(window, separator);
    if (!days)
        return warn(window, Warning::Anlagedauer, separator);
    // Written back before the rate is read; stays even if a later entry fails.
    window.SetText(Control::Anlagedauer, IntToStr(*days));

    const auto rate = readDailyRate(window, separator);
    if (!rate)
        return warn(window, Warning::Zinssatz, separator);

    const auto period = readPeriod(window);
    if (!period)
        return warn(window, Warning::Zinsverrechnung, separator);

    const Zinsergebnis result = Zinsberechnung(*amount, *days, *rate, *period);
    window.SetText(Control::Zinsertrag, FormatFloat("0.00", result.Zinsertrag, separator));
    window.SetText(Control::EffZinssatz, FormatFloat("0.00", result.Rendite, separator));
    window.Beep();
    return {CommandOutcome::Kind::Computed, {}, result};
}

} // namespace ostavel
