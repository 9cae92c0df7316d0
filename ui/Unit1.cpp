// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "ui_Unit1.h"

#include "calc/Exceptions.h"
#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "vcl/FormatSettings.h"

#include <string>

TForm1* Form1 = nullptr;

namespace {

// The description writes the rate's default and its entries with a comma; the
// window shows them with the separator in force, so that none of them is ever
// refused by the program itself.
QString WithSeparator(QString designed, char32_t separator) {
    return designed.replace(QLatin1Char(','), QString::fromUcs4(&separator, 1));
}

// Binds a reference to the control of that name in the description; an error
// of the program if there is none of that class.
template <class T> void Bind(TForm& form, T*& reference, const char* name) {
    reference = form.findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    if (!reference)
        throw ostavel::Exception(std::string("Komponente ") + name + " nicht gefunden");
}

} // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    Ui::TFORM1 description;
    description.setupUi(this);

    Bind(*this, Anlagebetrag, "Anlagebetrag");
    Bind(*this, Label1, "Label1");
    Bind(*this, Label2, "Label2");
    Bind(*this, Anlagedauer, "Anlagedauer");
    Bind(*this, Label3, "Label3");
    Bind(*this, Zinssatz, "Zinssatz");
    Bind(*this, Label4, "Label4");
    Bind(*this, Zinsverrechnung, "Zinsverrechnung");
    Bind(*this, btn_berechnen, "btn_berechnen");
    Bind(*this, EffZinssatz, "EffZinssatz");
    Bind(*this, Label5, "Label5");
    Bind(*this, Zinsertrag, "Zinsertrag");
    Bind(*this, Label6, "Label6");
    Bind(*this, Image1, "Image1");
    Bind(*this, Label8, "Label8");
    Bind(*this, Bevel1, "Bevel1");
    Bind(*this, Bevel2, "Bevel2");
    Bind(*this, btn_ende, "btn_ende");
    Loaded();

    // Obvious fault mended: the rate texts follow the separator in force, at
    // start and whenever it changes; what the user typed stays as typed.
    const QStringList designedRates = Zinssatz->Items();
    Zinssatz->SetText(WithSeparator(Zinssatz->Text(), DecimalSeparator()));
    WriteRatesWithSeparator(designedRates);
    connect(&TFormatSettings::Instance(), &TFormatSettings::Changed, this,
            [this, designedRates] { WriteRatesWithSeparator(designedRates); });
}

void TForm1::WriteRatesWithSeparator(const QStringList& designed) {
    const char32_t separator = DecimalSeparator();
    QStringList rates;
    for (const QString& rate : designed)
        rates << WithSeparator(rate, separator);
    Zinssatz->SetItems(rates);
}

void TForm1::btn_endeClick(TObject* /*Sender*/) {
    Application->Terminate();
}

void TForm1::btn_berechnenClick(TObject* /*Sender*/) {
    ostavel::Berechnen(*this);
}

TForm1::Entry TForm1::ControlOf(ostavel::Control control) const {
    using ostavel::Control;
    switch (control) {
    case Control::Anlagebetrag:
        return Anlagebetrag;
    case Control::Anlagedauer:
        return Anlagedauer;
    case Control::Zinssatz:
        return Zinssatz;
    case Control::Zinsverrechnung:
        return Zinsverrechnung;
    case Control::Zinsertrag:
        return Zinsertrag;
    case Control::EffZinssatz:
        return EffZinssatz;
    }
    Q_UNREACHABLE();
    return Anlagebetrag;
}

std::string TForm1::GetText(ostavel::Control control) {
    return std::visit([](auto* entry) { return entry->Text().toStdString(); }, ControlOf(control));
}

void TForm1::SetText(ostavel::Control control, const std::string& text) {
    const QString value = QString::fromStdString(text);
    std::visit([&](auto* entry) { entry->SetText(value); }, ControlOf(control));
}

void TForm1::SetFocus(ostavel::Control control) {
    std::visit([](auto* entry) { entry->SetFocus(); }, ControlOf(control));
}

void TForm1::ShowWarning(const std::string& message) {
    MessageDlg(QString::fromStdString(message), mtWarning, {mbOK}, 0);
}

void TForm1::Beep() {
    ::Beep();
}

ostavel::DecimalSeparator TForm1::GetDecimalSeparator() {
    return DecimalSeparator();
}
