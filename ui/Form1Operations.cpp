// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1Operations.h"

#include "vcl/Accessible.h"
#include "vcl/Dialogs.h"
#include "vcl/FormatSettings.h"

#include <QTimer>

Form1Operations::Entry Form1Operations::ControlOf(ostavel::Control control) const {
    using ostavel::Control;
    switch (control) {
    case Control::Anlagebetrag:
        return controls_.Anlagebetrag;
    case Control::Anlagedauer:
        return controls_.Anlagedauer;
    case Control::Zinssatz:
        return controls_.Zinssatz;
    case Control::Zinsverrechnung:
        return controls_.Zinsverrechnung;
    case Control::Zinsertrag:
        return controls_.Zinsertrag;
    case Control::EffZinssatz:
        return controls_.EffZinssatz;
    }
    Q_UNREACHABLE();
    return controls_.Anlagebetrag;
}

std::string Form1Operations::GetText(ostavel::Control control) {
    return std::visit([](auto* entry) { return entry->Text().toStdString(); }, ControlOf(control));
}

void Form1Operations::SetText(ostavel::Control control, const std::string& text) {
    const QString value = QString::fromStdString(text);
    std::visit([&](auto* entry) { entry->SetText(value); }, ControlOf(control));
    if (control == ostavel::Control::Zinsertrag || control == ostavel::Control::EffZinssatz)
        AnnounceResults();
}

void Form1Operations::AnnounceResults() {
    // Both results are written by one command; they are told once, together,
    // when it is done, in the order of the window.
    if (ResultsToTell_)
        return;
    ResultsToTell_ = true;
    QTimer::singleShot(0, controls_.EffZinssatz, [this] {
        ResultsToTell_ = false;
        QStringList told;
        for (const TEdit* box : {controls_.EffZinssatz, controls_.Zinsertrag})
            told << CaptionOf(box) + QLatin1Char(' ') + box->Text();
        Announce(controls_.EffZinssatz, told.join(QStringLiteral(", ")));
    });
}

void Form1Operations::SetFocus(ostavel::Control control) {
    std::visit([](auto* entry) { entry->SetFocus(); }, ControlOf(control));
}

void Form1Operations::ShowWarning(const std::string& message) {
    MessageDlg(QString::fromStdString(message), mtWarning, {mbOK}, 0);
}

void Form1Operations::Beep() {
    ::Beep();
}

ostavel::DecimalSeparator Form1Operations::GetDecimalSeparator() {
    return DecimalSeparator();
}
