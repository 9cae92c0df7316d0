// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

// The one entry point of the Qt test programs (QtTestMain.cpp). A program
// names its test object and the application object it runs under with
// OSTAVEL_QT_TEST; main makes that application object, sets a German locale
// (number texts use ',' whatever the machine's settings are) and runs the
// test object, without Qt Test's crash handler, which would take SIGTERM away
// from the program.

enum class TestApplication {
    Program, // the program's own TApplication
    QtOnly,  // the bare Qt application beneath it, for the pieces TApplication owns
};

struct QtTestProgram {
    TestApplication Application;
    std::unique_ptr<QObject> (*NewTest)();
};

extern const QtTestProgram ThisQtTest;

#define OSTAVEL_QT_TEST(TestObject, application)                                                   \
    const QtTestProgram ThisQtTest{                                                                \
        application, []() -> std::unique_ptr<QObject> { return std::make_unique<TestObject>(); }};
