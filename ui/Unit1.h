// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/Berechnen.h"
#include "vcl/Bevel.h"
#include "vcl/BitBtn.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/Image.h"
#include "vcl/Label.h"

#include <variant>

// The main window. Its controls, texts, fonts, list entries, limits and the two
// bindings are the form description TFORM1 (Unit1.ui), read by the constructor.
class TForm1 : public TForm, public ostavel::WindowOperations {
    Q_OBJECT
public: // bound by name from the description
    TEdit* Anlagebetrag;
    TLabel* Label1;
    TLabel* Label2;
    TComboBox* Anlagedauer;
    TLabel* Label3;
    TComboBox* Zinssatz;
    TLabel* Label4;
    TComboBox* Zinsverrechnung;
    TBitBtn* btn_berechnen;
    TEdit* EffZinssatz;
    TLabel* Label5;
    TEdit* Zinsertrag;
    TLabel* Label6;
    TImage* Image1;
    TLabel* Label8;
    TBevel* Bevel1;
    TBevel* Bevel2;
    TBitBtn* btn_ende;

public slots: // bound by name from the description
    void btn_endeClick(TObject* Sender);
    void btn_berechnenClick(TObject* Sender);

public:
    explicit TForm1(TComponent* AOwner);

    // What the calculate command does through the window.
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

    void WriteRatesWithSeparator(const QStringList& designed);
};

extern TForm1* Form1;
