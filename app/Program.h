// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/Application.h"

#include <exception>
#include <functional>

// What the program adds to the platform's application object, and its guarded
// start.

// The program's reading of an error for the error box: the message of one of
// its own errors (class Exception) with the full stop rule, an empty text for
// anything else, and an EAbort dropped without a box.
TErrorReport ReadError(const std::exception_ptr& error);

// Makes the application object this program's: the floating-point state every
// computation relies on, at start and again after every error; the reading of
// errors; the application icon.
void PrepareApplication(TApplication& application);

// Runs the start sequence in one guarded block: an error that escapes it is
// shown in one error box and the function returns; no loop runs after it.
void StartGuarded(const std::function<void()>& startSequence);
