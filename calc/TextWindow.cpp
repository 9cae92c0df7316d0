// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextWindow.h"

namespace ostavel {

TextWindow::TextWindow(const EntryTexts& entries, DecimalSeparator separator)
    : separator_(separator) {
    for (const ControlInfo& info : Controls)
        text(info.control) = info.entry
                                 ? std::string(entries[static_cast<std::size_t>(info.control)])
                                 : std::string(info.Default.value_or(""));
}

std::string TextWindow::GetText(Control control) {
    return text(control);
}
void TextWindow::SetText(Control control, const std::string& value) {
    text(control) = value;
}
void TextWindow::SetFocus(Control control) {
    focus = control;
}
void TextWindow::ShowWarning(const std::string& message) {
    warning = message;
}
void TextWindow::Beep() {
    ++beeps;
}
DecimalSeparator TextWindow::GetDecimalSeparator() {
    return separator_;
}

} // namespace ostavel
