// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Window.h"

namespace ostavel {

// Turns the design's texts into shown ones: DefaultText looks up a control's default and passes it
// through WithSeparator, which puts the separator's UTF-8 form for each ',', so "1,00" with '.'
// becomes "1.00".
std::string WithSeparator(std::string_view designed, DecimalSeparator separator) {
    const std::string shown = Utf8(separator);
    std::string text;
    for (const char c : designed)
        text += c == DesignedSeparator ? shown : std::string(1, c);
    return text;
}

std::optional<std::string> DefaultText(Control control, DecimalSeparator separator) {
    const auto text = Info(control).Default;
    if (!text)
        return std::nullopt;
    return WithSeparator(*text, separator);
}

} // namespace ostavel
