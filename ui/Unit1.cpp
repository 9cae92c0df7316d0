// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "calc/Berechnen.h"
#include "vcl/Application.h"
#include "vcl/FormatSettings.h"

TForm1* Form1 = nullptr;

namespace {

// The description writes the rate's default and its entries as designed;
// the window shows them with the separator in force.
QString WithSeparator(const QString& designed, char32_t separator) {
    return QString::fromStdString(ostavel::WithSeparator(designed.toStdString(), separator));
}

} // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    setupUi(this);
    Loaded();

    // Obvious fault mended: the rate texts follow the separator in force, at
    // start and whenever it changes; what the user typed stays as typed.
    const QStringList designedRates = Zinssatz->Items();
    Zinssatz->SetText(WithSeparator(Zinssatz->Text(), DecimalSeparator()));
    WriteRatesWithSeparator(designedRates);
    connect(&TFormatSettings::Instance(), &TFormatSettings::Changed, this,
            [this, designedRates] { WriteRatesWithSeparator(designedRates); });

    Plan_.OfferIn({EffZinssatz, Zinsertrag});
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
    // The plan follows the last result: a refused entry or the overflow leaves none.
    Plan_.Clear();
    const ostavel::CommandOutcome outcome = ostavel::Berechnen(Operations());
    if (outcome.kind == ostavel::CommandOutcome::Kind::Computed)
        Plan_.Follow(outcome.inputs);
}
