// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

#include <initializer_list>

// The one type of message box the program shows.
enum TMsgDlgType { mtWarning };
enum TMsgDlgBtn { mbOK };

// Result of a message box: the button that closed it.
inline constexpr int mrOk = 1;

// A modal message box: the type's caption and icon, the message and the
// buttons (OK, the default and the cancel button, so Enter and Esc close the
// box as well), centred on the primary screen. Makes no sound of its own.
// Returns when the box is closed. There is no help system: HelpCtx is 0.
int MessageDlg(const QString& Msg, TMsgDlgType DlgType, std::initializer_list<TMsgDlgBtn> Buttons,
               int HelpCtx);

// What a message box asks of the window manager: a title bar with the caption
// and a close button, nothing to minimise or maximise, a size of its own.
inline constexpr Qt::WindowFlags MessageBoxFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                                   Qt::MSWindowsFixedSizeDialogHint;

// The box behind MessageDlg and the error box: icon, caption, the text as
// plain text, one OK button that Enter and Esc press too, application-modal,
// centred on the primary screen, of a fixed size and with only a close button
// in its title bar. Afterwards the window that was active, and its focus, are
// back.
void ShowModalBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                  QWidget* parent);

// The standard error box: the caption, the error icon, the text as given and
// one OK button, modal over every window of the program. Returns once the
// user has dismissed it.
void ShowErrorBox(const QString& caption, const QString& text);

// The system's bell.
void Beep();
