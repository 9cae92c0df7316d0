// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1Operations.h"

#include "vcl/Accessible.h"
#include "vcl/Dialogs.h"
#include "vcl/FormatSettings.h"

#include <QTimer>

// Carries out a command's reads, writes and focus changes on the widgets of the main window. Each
// access looks its widget up by name through ControlOf, and std::visit then calls the same member
// on whichever of the two widget types was found. Writing either result box also queues one
// announcement for screen readers, which runs after control has returned to the event loop.
Form1Control ControlOf(const QWidget& form, ostavel::Control control) {
    const std::string_view designed = ostavel::Name(control);
    const QString name = QString::fromUtf8(designed.data(), qsizetype(designed.size()));
    if (auto* edit = form.findChild<TEdit*>(name, Qt::FindDirectChildrenOnly))
        return edit;
    // Edit boxes are tried first; a control that is not one must be a combo box directly under the
    // form, as a nested one is not found.
    auto* list = form.findChild<TComboBox*>(name, Qt::FindDirectChildrenOnly);
    Q_ASSERT(list);
    return list;
}

std::string Form1Operations::GetText(ostavel::Control control) {
    return std::visit([](auto* entry) { return entry->Text().toStdString(); },
                      ControlOf(form_, control));
}

void Form1Operations::SetText(ostavel::Control control, const std::string& text) {
    const QString value = QString::fromStdString(text);
    std::visit([&](auto* entry) { entry->SetText(value); }, ControlOf(form_, control));
    if (control == ostavel::Control::Zinsertrag || control == ostavel::Control::EffZinssatz)
        AnnounceResults();
}

void Form1Operations::AnnounceResults() {
    // Both results are written by one command; they are told once, together,
    // when it is done, in the order of the window.
    if (ResultsToTell_)
        return;
    ResultsToTell_ = true;
    TEdit* const yield = std::get<TEdit*>(ControlOf(form_, ostavel::Control::EffZinssatz));
    TEdit* const earned = std::get<TEdit*>(ControlOf(form_, ostavel::Control::Zinsertrag));
    // A zero timeout runs the lambda once the event loop is reached again, so the texts are read
    // after both boxes are written. With yield as context object, the call is dropped if that box
    // is destroyed first.
    QTimer::singleShot(0, yield, [this, yield, earned] {
        ResultsToTell_ = false;
        QStringList told;
        for (const TEdit* box : {yield, earned})
            told << CaptionOf(box) + QLatin1Char(' ') + box->Text();
        Announce(yield, told.join(QStringLiteral(", ")));
    });
}

void Form1Operations::SetFocus(ostavel::Control control) {
    std::visit([](auto* entry) { entry->SetFocus(); }, ControlOf(form_, control));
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
