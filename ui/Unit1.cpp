// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "calc/Berechnen.h"
#include "vcl/Application.h"
#include "vcl/FormatSettings.h"

#include <string_view>
#include <type_traits>
#include <variant>

TForm1* Form1 = nullptr;

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Texts of the design (the defaults, the rate entries of the description)
// write their numbers with ','; the window shows them with the separator in
// force.
QString WithSeparator(const QString& designed, char32_t separator) {
    return QString::fromStdString(ostavel::WithSeparator(designed.toStdString(), separator));
}

} // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    setupUi(this);
    WriteCommandTexts();
    Loaded();

    // Obvious fault mended: the rate texts follow the separator in force, at
    // start and whenever it changes; what the user typed stays as typed.
    const QStringList designedRates = Zinssatz->Items();
    WriteRatesWithSeparator(designedRates);
    connect(&TFormatSettings::Instance(), &TFormatSettings::Changed, this,
            [this, designedRates] { WriteRatesWithSeparator(designedRates); });

    Plan_.OfferIn({EffZinssatz, Zinsertrag});
}

void TForm1::WriteCommandTexts() {
    // The texts that carry a rule of the command are its own (calc/Window.h),
    // not the description's: the intervals and each control's default text,
    // the latter with the separator in force, written as the description's
    // would be (an edit box's caret after its text).
    const char32_t separator = DecimalSeparator();
    QStringList intervals;
    for (const auto& art : ostavel::Zinsverrechnungsarten)
        intervals << FromUtf8(art.Text);
    std::get<TComboBox*>(ControlOf(*this, ostavel::Control::Zinsverrechnung))->SetItems(intervals);
    for (const ostavel::ControlInfo& info : ostavel::Controls) {
        if (!info.Default)
            continue;
        const QString text = WithSeparator(FromUtf8(*info.Default), separator);
        std::visit(
            [&](auto* control) {
                if constexpr (std::is_same_v<decltype(control), TEdit*>)
                    control->setText(text);
                else
                    control->SetText(text);
            },
            ControlOf(*this, info.control));
    }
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
