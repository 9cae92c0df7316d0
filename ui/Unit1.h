// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Form1Operations.h"
#include "PlanWindow.h"

#include "vcl/Form.h"

#include "ui_Unit1.h"

// The main window. Its controls, captions, fonts, list entries, limits and the
// two bindings are the form description TFORM1 (Unit1.ui); the controls are
// the description's own typed members. The default texts and the intervals
// are the command's (calc/Window.h).
class TForm1 : public TForm, public Ui::TFORM1 {
    Q_OBJECT
public slots: // bound by name from the description
    void btn_endeClick(TObject* Sender);
    void btn_berechnenClick(TObject* Sender);

public:
    explicit TForm1(TComponent* AOwner);

    // What the calculate command does through the window; a test may watch it.
    virtual ostavel::WindowOperations& Operations() { return Operations_; }

private:
    void WriteCommandTexts();
    void WriteRatesWithSeparator(const QStringList& designed);

    Form1Operations Operations_{*this};
    // The interest plan of the last result, in a window of its own, offered
    // in the result boxes' context menus.
    PlanFollower Plan_;
};

extern TForm1* Form1;
