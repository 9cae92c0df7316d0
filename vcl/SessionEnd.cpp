// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/SessionEnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace {

// The self-pipe: the signal handler only writes one byte, the event loop
// reads it and does the real work.
int signalPipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

constexpr int EndingSignals[] = {SIGTERM, SIGHUP};

void setHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

TSessionEnd::TSessionEnd(std::function<void()> endSession, QObject* parent)
    : QObject(parent), endSession(std::move(endSession)) {
    if (signalPipe[0] != -1)
        throw std::logic_error("TSessionEnd exists already");
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("pipe2 failed");
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TSessionEnd::signalArrived);
    for (int signal : EndingSignals)
        setHandler(signal, onTerminationSignal);
    // The session manager's last word reaches Qt as a Quit event sent to the
    // application object.
    QCoreApplication::instance()->installEventFilter(this);
}

TSessionEnd::~TSessionEnd() {
    for (int signal : EndingSignals)
        setHandler(signal, SIG_DFL);
    delete notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TSessionEnd::signalArrived() {
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    endSession();
}

bool TSessionEnd::eventFilter(QObject* watched, QEvent* event) {
    // Whatever asks the application to quit ends the program by the same
    // road as a signal. The guard lets a Quit that `endSession` itself causes
    // take Qt's own way.
    if (ending || watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
        return false;
    ending = true;
    endSession();
    ending = false;
    return true;
}
