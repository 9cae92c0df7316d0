// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// What a screen reader is told about the platform's controls, on top of what
// Qt tells it:
// - a form is a frame (a top-level window of its own), not a filler;
// - an edit box or a list is named by its caption (the label whose buddy it
//   is), a list whatever entry it shows; its text is its value, not its name;
// - the typing field of an editable list takes its list's name and does not
//   claim the focus beside its list, which holds it;
// - a read-only edit box is not editable;
// - a picture is an image, its hint its description; frames are decoration
//   and not shown to a screen reader at all.
// - a list without a typing field has its chosen entry as its text, and a
//   choice made in it with the arrow keys is read out (the entry becomes the
//   reader's point of regard; the keyboard focus stays in the list).
// Installed once, by the first control that needs it.
void InstallAccessibility();

class QComboBox;

// Reads out each choice made in a list without a typing field while its
// popup is closed (see above). Called once by each list.
void TellChoices(QComboBox* list);

// Tells a screen reader the text, to be spoken once, politely, where the
// focus is: a notification of the window, shown to the reader and to nobody
// else. The focus does not move. Nothing happens while no reader listens.
void Announce(QWidget* window, const QString& text);

// The caption of a control: the text of the label beside it whose buddy it
// is; empty where there is none.
QString CaptionOf(const QWidget* control);
