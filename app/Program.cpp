// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Program.h"

#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <vector>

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
    // Doubles rounded to nearest, as every program starts: the state that
    // every computation relies on, put back after an error should anything
    // have changed it.
    ostavel::InitFloatEnvironment();
    application.SetAfterError(ostavel::InitFloatEnvironment);
    application.SetErrorReader(ReadError);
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

std::optional<std::string> MissingDisplay() {
    // The platform Qt chooses: QT_QPA_PLATFORM, else Wayland in a Wayland
    // session (except GNOME's, where Qt stays with X11), else X11.
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty()) {
        const QByteArray desktops =
            qgetenv("XDG_CURRENT_DESKTOP").toLower() + qgetenv("XDG_SESSION_DESKTOP").toLower();
        const bool wayland =
            qgetenv("XDG_SESSION_TYPE") == "wayland" && !desktops.contains("gnome");
        platform = wayland ? "wayland" : "xcb";
    }
    if (platform.split(':').front() != "xcb")
        return std::nullopt;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return "no X display; DISPLAY is not set";
    return std::nullopt;
}

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        heldMessages.push_back({type, context.file ? context.file : "",
                                context.function ? context.function : "",
                                context.category ? context.category : "", context.line, text});
        return;
    }
    // The first thing the platform said is the cause ("could not connect to
    // display :5"); Qt's closing message only says that it gave up.
    QString reason = text;
    for (const HeldMessage& held : heldMessages) {
        if (held.category.starts_with("qt.qpa")) {
            reason = held.text;
            break;
        }
    }
    reason = reason.section(QLatin1Char('\n'), 0, 0).trimmed();
    std::fprintf(stderr, "ostavel: cannot open the window: %s\n", reason.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

PlatformStartGuard::PlatformStartGuard() {
    previousHandler = qInstallMessageHandler(holdMessage);
}

PlatformStartGuard::~PlatformStartGuard() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(held.file.c_str(), held.line, held.function.c_str(),
                                         held.category.c_str());
        qt_message_output(held.type, context, held.text);
    }
    heldMessages.clear();
}
