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

TextWindow::TextWindow(const EntryTexts& entries, DecimalSeparator separator, Keep keep)
    : texts_([&]<std::size_t... k>(std::index_sequence<k...>) {
          return std::array<std::string, ControlCount>{
              std::string(initialText(Controls[k], entries))...};
      }(std::make_index_sequence<ControlCount>{})),
      separator_(separator), keepCalls_(keep == Keep::Calls) {
    if (!keepCalls_)
        return;
    // Room for the calls of one run of the command (a read and a write of
    // each control, the question for the separator, the box, the focus and
    // the beep), so that recording them takes one allocation.
    calls.reserve(2 * ControlCount + 4);
}

std::string TextWindow::GetText(Control control) {
    note(Kind::GetText, control, text(control));
    return text(control);
}
void TextWindow::SetText(Control control, const std::string& value) {
    note(Kind::SetText, control, value);
    text(control) = value;
}
void TextWindow::SetFocus(Control control) {
    note(Kind::SetFocus, control, {});
    focus = control;
}
void TextWindow::ShowWarning(const std::string& message) {
    note(Kind::ShowWarning, {}, message);
    warning = message;
}
void TextWindow::Beep() {
    note(Kind::Beep, {}, {});
    ++beeps;
}
DecimalSeparator TextWindow::GetDecimalSeparator() {
    note(Kind::GetDecimalSeparator, {}, {});
    return separator_;
}

void TextWindow::record(Kind kind, Control control, std::string_view value) {
    calls.push_back({kind, control, std::string(value)});
}

std::size_t TextWindow::count(Kind kind) const {
    std::size_t n = 0;
    for (const WindowCall& c : calls)
        n += c.kind == kind;
    return n;
}

bool TextWindow::any(Kind kind, Control control) const {
    for (const WindowCall& c : calls)
        if (c.kind == kind && c.control == control)
            return true;
    return false;
}

} // namespace ostavel
