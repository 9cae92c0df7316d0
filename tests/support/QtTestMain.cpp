// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtTestMain.h"

#include "vcl/Application.h"

#include <QLocale>
#include <QStringList>
#include <QTest>

// Sets up the application object and locale before the test object exists, then returns Qt Test's
// result as the exit code.
int main(int argc, char** argv) {
    std::unique_ptr<TQtApplication> application;
    if (ThisQtTest.Application == TestApplication::Program)
        application = std::make_unique<TApplication>("ostavel");
    else
        application = std::make_unique<TQtApplication>("ostavel");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    arguments << QStringLiteral("-nocrashhandler");
    // Declared after application, so it is destroyed first, while the application object still
    // exists.
    const std::unique_ptr<QObject> test = ThisQtTest.NewTest();
    return QTest::qExec(test.get(), arguments);
}
