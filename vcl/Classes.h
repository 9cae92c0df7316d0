// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// The platform's names (TApplication, TForm, TEdit, MessageDlg, Beep, ...) live
// in the global namespace, where the window code and its form description
// name them unqualified; every header of vcl/ keeps to that.
//
// The base names of the platform's object model. Every component is a QObject;
// the owner of a component is the object that destroys it.
using TObject = QObject;
using TComponent = QObject;
