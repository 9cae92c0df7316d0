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
// Installed once, by the first control that needs it.
void InstallAccessibility();

// The caption of a control: the text of the label beside it whose buddy it
// is; empty where there is none.
QString CaptionOf(const QWidget* control);
