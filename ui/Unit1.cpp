#include "Unit1.h"

#include "ui_Unit1.h"

#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "vcl/FormatSettings.h"

TForm1* Form1 = nullptr;

namespace {

// The description writes the rate's default and its entries with a comma; the
// window shows them with the separator in force, so that none of them is ever
// refused by the program itself.
QString WithSeparator(QString designed, char32_t separator) {
    return designed.replace(QLatin1Char(','), QString::fromUcs4(&separator, 1));
}

} // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    Ui::TFORM1 description;
    description.setupUi(this);

    Bind(Anlagebetrag, "Anlagebetrag");
    Bind(Label1, "Label1");
    Bind(Label2, "Label2");
    Bind(Anlagedauer, "Anlagedauer");
    Bind(Label3, "Label3");
    Bind(Zinssatz, "Zinssatz");
    Bind(Label4, "Label4");
    Bind(Zinsverrechnung, "Zinsverrechnung");
    Bind(btn_berechnen, "btn_berechnen");
    Bind(EffZinssatz, "EffZinssatz");
    Bind(Label5, "Label5");
    Bind(Zinsertrag, "Zinsertrag");
    Bind(Label6, "Label6");
    Bind(Image1, "Image1");
    Bind(Label8, "Label8");
    Bind(Bevel1, "Bevel1");
    Bind(Bevel2, "Bevel2");
    Bind(btn_ende, "btn_ende");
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

std::string TForm1::GetText(ostavel::Control control) {
    using ostavel::Control;
    switch (control) {
    case Control::Anlagebetrag:
        return Anlagebetrag->Text().toStdString();
    case Control::Anlagedauer:
        return Anlagedauer->Text().toStdString();
    case Control::Zinssatz:
        return Zinssatz->Text().toStdString();
    case Control::Zinsverrechnung:
        return Zinsverrechnung->Text().toStdString();
    case Control::Zinsertrag:
        return Zinsertrag->Text().toStdString();
    case Control::EffZinssatz:
        return EffZinssatz->Text().toStdString();
    }
    return {};
}

void TForm1::SetText(ostavel::Control control, const std::string& text) {
    using ostavel::Control;
    const QString value = QString::fromStdString(text);
    switch (control) {
    case Control::Anlagebetrag:
        Anlagebetrag->SetText(value);
        break;
    case Control::Anlagedauer:
        Anlagedauer->SetText(value);
        break;
    case Control::Zinssatz:
        Zinssatz->SetText(value);
        break;
    case Control::Zinsverrechnung:
        Zinsverrechnung->SetText(value);
        break;
    case Control::Zinsertrag:
        Zinsertrag->SetText(value);
        break;
    case Control::EffZinssatz:
        EffZinssatz->SetText(value);
        break;
    }
}

void TForm1::SetFocus(ostavel::Control control) {
    using ostavel::Control;
    switch (control) {
    case Control::Anlagebetrag:
        Anlagebetrag->SetFocus();
        break;
    case Control::Anlagedauer:
        Anlagedauer->SetFocus();
        break;
    case Control::Zinssatz:
        Zinssatz->SetFocus();
        break;
    case Control::Zinsverrechnung:
        Zinsverrechnung->SetFocus();
        break;
    case Control::Zinsertrag:
        Zinsertrag->SetFocus();
        break;
    case Control::EffZinssatz:
        EffZinssatz->SetFocus();
        break;
    }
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
