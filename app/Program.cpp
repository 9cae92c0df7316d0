// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Program.h"

#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>

TErrorReport ReadError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ostavel::EAbort& E) {
        return {ostavel::MessageWithFullStop(E.Message), true};
    } catch (const ostavel::Exception& E) {
        return {ostavel::MessageWithFullStop(E.Message)};
    } catch (...) {
        // Not one of the program's errors: shown as an Exception with an
        // empty message would be.
        return {};
    }
}

void PrepareApplication(TApplication& application) {
    // Round to nearest, 64-bit significand, every exception masked: the state
    // that every computation and the recovery from an error rely on.
    ostavel::InitFloatEnvironment();
    application.SetAfterError(ostavel::InitFloatEnvironment);
    application.SetErrorReader(ReadError);
    // The application icon, from the window's resources.
    const QString icon = QStringLiteral(":/MAINICON");
    if (QFile::exists(icon))
        application.setWindowIcon(QIcon(icon));
    // Desktops that match windows to their launchers by the desktop entry's
    // name (Wayland's app id) find the installed entry under this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(OSTAVEL_APP_ID));
}

void StartGuarded(const std::function<void()>& startSequence) {
    try {
        startSequence();
    } catch (...) {
        Application->ShowException(std::current_exception());
    }
}
