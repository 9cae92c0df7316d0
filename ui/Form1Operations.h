// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/Window.h"

#include "ui_Unit1.h"

#include <string>
#include <variant>

// What the calculate command does through the main window, over the
// controls of its form description: reads and writes their texts, moves the
// focus, shows the warning box, beeps, and tells the separator in force.
class Form1Operations : public ostavel::WindowOperations {
public:
    // The controls must outlive this.
    explicit Form1Operations(const Ui::TFORM1& controls) : controls_(controls) {}

    std::string GetText(ostavel::Control control) override;
    void SetText(ostavel::Control control, const std::string& text) override;
    void SetFocus(ostavel::Control control) override;
    void ShowWarning(const std::string& message) override;
    void Beep() override;
    ostavel::DecimalSeparator GetDecimalSeparator() override;

private:
    // The control the calculate command means: an edit box or a list, which
    // read, set and take the focus alike.
    using Entry = std::variant<TEdit*, TComboBox*>;
    Entry ControlOf(ostavel::Control control) const;
    // Tells a screen reader both results, once the command is done.
    void AnnounceResults();

    const Ui::TFORM1& controls_;
    bool ResultsToTell_ = false;
};
