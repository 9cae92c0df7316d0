// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Window.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ostavel {

// A window of plain texts, one for each control. It keeps the last warning shown, the control
// last given the focus and the number of beeps; whoever needs the order of
// the calls derives from it and overrides the operations.
class TextWindow : public WindowOperations {
public:
    // The entries as typed; the other controls start with their default text.
    explicit TextWindow(const EntryTexts& entries, DecimalSeparator separator = U',');

    std::string GetText(Control control) override;
    void SetText(Control control, const std::string& text) override;
    void SetFocus(Control control) override;
    void ShowWarning(const std::string& message) override;
    void Beep() override;
    DecimalSeparator GetDecimalSeparator() override;

    std::string& text(Control control) { return texts_[static_cast<std::size_t>(control)]; }
    const std::string& text(Control control) const {
        return texts_[static_cast<std::size_t>(control)];
    }

    std::string warning;          // the last warning shown, "" for none
    std::optional<Control> focus; // the control last given the focus
    int beeps = 0;

private:
    std::array<std::string, ControlCount> texts_;
    DecimalSeparator separator_;
};

} // namespace ostavel
