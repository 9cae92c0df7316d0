// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/Window.h"

#include "vcl/ComboBox.h"
#include "vcl/Edit.h"

#include <QWidget>

#include <string>
#include <variant>

// The control of the form that the calculate command means: an edit box or a
// list, which read, set and take the focus alike.
using Form1Control = std::variant<TEdit*, TComboBox*>;
Form1Control ControlOf(const QWidget& form, ostavel::Control control);

// What the calculate command does through the main window, over the
// controls of its form description: reads and writes their texts, moves the
// focus, shows the warning box, beeps, and tells the separator in force.
// A control is the form's child of the name calc/Window.h gives it.
class Form1Operations : public ostavel::WindowOperations {
public:
    // The form must outlive this.
    explicit Form1Operations(QWidget& form) : form_(form) {}

    std::string GetText(ostavel::Control control) override;
    void SetText(ostavel::Control control, const std::string& text) override;
    void SetFocus(ostavel::Control control) override;
    void ShowWarning(const std::string& message) override;
    void Beep() override;
    ostavel::DecimalSeparator GetDecimalSeparator() override;

private:
    // Tells a screen reader both results, once the command is done.
    void AnnounceResults();

    QWidget& form_;
    bool ResultsToTell_ = false;
};
