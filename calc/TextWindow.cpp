// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextWindow.h"

#include <utility>

namespace ostavel {

namespace {

// A control's first text: an entry's as typed, the others' default.
std::string_view initialText(const ControlInfo& info, const EntryTexts& entries) {
    return info.entry ? entries[static_cast<std::size_t>(info.control)]
                      : info.Default.value_or(std::string_view());
}

} // namespace

TextWindow::TextWindow(const EntryTexts& entries, DecimalSeparator separator)
    : texts_([&]<std::size_t... k>(std::index_sequence<k...>) {
          return std::array<std::string, ControlCount>{
              std::string(initialText(Controls[k], entries))...};
      }(std::make_index_sequence<ControlCount>{})),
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
