// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/Application.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <thread>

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

// Makes X11 the platform where QT_QPA_PLATFORM chooses none, also on a
// Wayland desktop (the window centres itself, which Wayland does not allow).
void ChoosePlatform();

// Why the window cannot open here, in words for one line, or nothing where it
// may: Qt's X11 platform is the one chosen (QT_QPA_PLATFORM, X11 where it is
// unset) and DISPLAY names no display.
std::optional<std::string> MissingDisplay();

// Fontconfig reads its configuration and the caches of the system's fonts on
// first use, which is the window's first text: a good part of the start. A
// FontsAhead made before the application object has it done on a thread of
// its own while Qt loads its platform and connects to the display. Wait (or
// the end of the object) returns once it is done; Qt then finds it ready.
// For the whole process, every thread then allocates from the main thread's
// heap. Where the program is built without fontconfig, it does nothing.
class FontsAhead {
public:
    FontsAhead();
    ~FontsAhead();
    FontsAhead(const FontsAhead&) = delete;
    FontsAhead& operator=(const FontsAhead&) = delete;
    void Wait();

private:
    std::thread Reader_;
};

// Qt aborts where it cannot start its platform: no display server where
// DISPLAY points, a QT_QPA_PLATFORM it cannot load. While a guard lives, that
// ends the program with one line on standard error naming the problem, and
// exit code 1. Qt's messages meanwhile are held back and passed on when the
// guard ends, once the platform has started.
class PlatformStartGuard {
public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};
