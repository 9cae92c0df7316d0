// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The calculate command on four arbitrary texts against a window that
// records every call. A run ends in exactly one of three ways: results
// written (Zinsertrag, then EffZinssatz) and one beep after them; one warning
// with its beep before the box, the default restored and the focus set; or
// EOverflow with no result written and no beep at all.

#include "Fuzz.h"

#include "calc/TextWindow.h"

#include <algorithm>
#include <vector>

namespace {

using ostavel::Control;

using Entries = std::array<std::string, ostavel::EntryCount>;

std::string describe(const Entries& entries) {
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "[" : " [") + entry + "]";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kind = ostavel::WindowCall::Kind;
    fuzz::initOnce();
    const fuzz::DecimalSeparator separator = fuzz::takeSeparator(data, size);
    // The entries' texts separated by NUL bytes; the last one takes the rest.
    Entries entries;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (std::size_t k = 0; k + 1 < entries.size(); ++k) {
        const std::size_t end = rest.find('\0');
        entries[k] = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    entries.back() = std::string(rest);
    const std::string what = describe(entries);

    const reference::Expected want =
        reference::expectCommand(entries[0], entries[1], entries[2], entries[3], separator);
    ostavel::EntryTexts texts;
    std::copy(entries.begin(), entries.end(), texts.begin());
    ostavel::TextWindow window(texts, separator);
    std::optional<ostavel::CommandOutcome> outcome;
    try {
        outcome = ostavel::Berechnen(window);
    } catch (const ostavel::EOverflow& error) {
        FUZZ_CHECK(want.kind == reference::Expected::Kind::Overflow, "EOverflow for " + what);
        FUZZ_CHECK(error.Message == ostavel::OverflowMessage, error.Message);
    } catch (const std::exception& error) {
        fuzz::fail(__FILE__, __LINE__, "no error but EOverflow", what + ": " + error.what());
    } catch (...) {
        fuzz::fail(__FILE__, __LINE__, "no error but EOverflow", what);
    }
    const auto& calls = window.calls;
    const std::size_t beeps = window.count(Kind::Beep);

    // The entries are read once each, in order; the day count is written
    // back before the rate is read.
    static constexpr Control readingOrder[] = {Control::Anlagebetrag, Control::Anlagedauer,
                                               Control::Zinssatz, Control::Zinsverrechnung};
    std::size_t reads = 0;
    bool durationWritten = false;
    for (const ostavel::WindowCall& c : calls) {
        if (c.kind == Kind::SetText && c.control == Control::Anlagedauer && reads == 2)
            durationWritten = true;
        if (c.kind != Kind::GetText)
            continue;
        FUZZ_CHECK(reads < 4 && c.control == readingOrder[reads], what);
        FUZZ_CHECK(c.control != Control::Zinssatz || durationWritten, what);
        ++reads;
    }

    if (!outcome) { // overflow
        FUZZ_CHECK(beeps == 0, what);
        FUZZ_CHECK(!window.wrote(Control::Zinsertrag) && !window.wrote(Control::EffZinssatz), what);
        FUZZ_CHECK(window.count(Kind::ShowWarning) == 0 && window.count(Kind::SetFocus) == 0, what);
        FUZZ_CHECK(window.text(Control::Anlagedauer) == std::to_string(want.days), what);
        return 0;
    }

    FUZZ_CHECK(beeps == 1, what);
    if (outcome->kind == ostavel::CommandOutcome::Kind::Computed) {
        FUZZ_CHECK(want.kind == reference::Expected::Kind::Computed, "computed " + what);
        const std::size_t n = calls.size();
        FUZZ_CHECK(n >= 3, what);
        FUZZ_CHECK(calls[n - 3].kind == Kind::SetText &&
                       calls[n - 3].control == Control::Zinsertrag,
                   what);
        FUZZ_CHECK(calls[n - 2].kind == Kind::SetText &&
                       calls[n - 2].control == Control::EffZinssatz,
                   what);
        FUZZ_CHECK(calls[n - 1].kind == Kind::Beep, what);
        FUZZ_CHECK(calls[n - 3].text == want.zinsertrag,
                   what + ": " + calls[n - 3].text + ", expected " + want.zinsertrag);
        FUZZ_CHECK(calls[n - 2].text == want.rendite,
                   what + ": " + calls[n - 2].text + ", expected " + want.rendite);
        FUZZ_CHECK(reference::hasResultShape(calls[n - 3].text, separator), calls[n - 3].text);
        FUZZ_CHECK(reference::hasResultShape(calls[n - 2].text, separator), calls[n - 2].text);
        FUZZ_CHECK(window.count(Kind::ShowWarning) == 0 && window.count(Kind::SetFocus) == 0, what);
        FUZZ_CHECK(window.text(Control::Anlagedauer) == std::to_string(want.days), what);
        return 0;
    }

    // A warning: the last calls are Beep, ShowWarning, the restored text, SetFocus.
    FUZZ_CHECK(want.kind == reference::Expected::Kind::Warned && want.warning == outcome->warning,
               "warning " + std::to_string(static_cast<int>(outcome->warning)) + " for " + what);
    static constexpr Control entryOf[] = {Control::Anlagebetrag, Control::Anlagedauer,
                                          Control::Zinssatz, Control::Zinsverrechnung};
    const int k = static_cast<int>(outcome->warning);
    const Control entry = entryOf[k - 1];
    const bool restores = entry != Control::Zinsverrechnung;
    const std::size_t n = calls.size();
    const std::size_t tail = restores ? 4 : 3;
    FUZZ_CHECK(n >= tail, what);
    std::size_t i = n - tail;
    FUZZ_CHECK(calls[i].kind == Kind::Beep, what);
    FUZZ_CHECK(calls[i + 1].kind == Kind::ShowWarning &&
                   calls[i + 1].text == reference::warningMessage(outcome->warning),
               what);
    if (restores) {
        FUZZ_CHECK(calls[i + 2].kind == Kind::SetText && calls[i + 2].control == entry &&
                       calls[i + 2].text == reference::restoredText(outcome->warning, separator),
                   what);
    }
    FUZZ_CHECK(calls[n - 1].kind == Kind::SetFocus && calls[n - 1].control == entry, what);
    FUZZ_CHECK(window.count(Kind::ShowWarning) == 1 && window.count(Kind::SetFocus) == 1, what);
    FUZZ_CHECK(!window.wrote(Control::Zinsertrag) && !window.wrote(Control::EffZinssatz), what);
    // Entries after the refused one are not read; a passed duration was written back.
    for (int later = k; later < 4; ++later)
        FUZZ_CHECK(!window.read(entryOf[later]), what);
    if (k > 2)
        FUZZ_CHECK(window.text(Control::Anlagedauer) == std::to_string(want.days), what);
    else if (k == 1)
        FUZZ_CHECK(!window.wrote(Control::Anlagedauer), what);
    return 0;
}
