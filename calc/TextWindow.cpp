// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextWindow.h"

namespace ostavel {

TextWindow::TextWindow(std::string_view amount, std::string_view days, std::string_view rate,
                       std::string_view interval, DecimalSeparator separator)
    : texts_{std::string(amount),
             std::string(days),
             std::string(rate),
             std::string(interval),
             std::string(*Info(Control::Zinsertrag).Default),
             std::string(*Info(Control::EffZinssatz).Default)},
      separator_(separator) {}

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
