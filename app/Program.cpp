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

#if OSTAVEL_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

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

void ChoosePlatform() {
    // The window places itself (it centres on the screen), which Wayland does
    // not let a client do: X11, through XWayland on a Wayland desktop, unless
    // the user chose a platform. Chosen before Qt looks, so that Qt does not
    // first try Wayland and warn as it falls back.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

std::optional<std::string> MissingDisplay() {
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty())
        platform = "xcb";
    if (platform.split(':').front() != "xcb")
        return std::nullopt;
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return "no X display; DISPLAY is not set";
    return std::nullopt;
}

FontsAhead::FontsAhead() {
#if OSTAVEL_HAVE_FONTCONFIG
#ifdef __GLIBC__
    // Every thread allocates from the one heap. The C library would give the
    // reader a heap of its own, where what it frees cannot serve Qt's start
    // on the main thread, and the program's peak would grow by that. The
    // program's threads allocate little, and rarely at the same moment.
    mallopt(M_ARENA_MAX, 1);
#endif
    // FcInit loads the configuration once for the whole process; Qt's own
    // call later finds it loaded and returns at once.
    Reader_ = std::thread([] { FcInit(); });
#endif
}

FontsAhead::~FontsAhead() {
    Wait();
}

void FontsAhead::Wait() {
    if (Reader_.joinable())
        Reader_.join();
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
