// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Ends the program when the desktop session or the system asks it to: SIGTERM
// and SIGHUP, and the session manager's final quit (delivered by Qt as a Quit
// event to the application). Before that the session manager may ask the
// program to save its data; there is nothing to save and nothing to ask, so
// the program consents without a word. `endSession` runs on the GUI thread,
// from the event loop, never inside a signal handler.
// One instance at a time; it restores the default signal handling when it is
// destroyed.
class TSessionEnd : public QObject {
    Q_OBJECT

public:
    explicit TSessionEnd(std::function<void()> endSession, QObject* parent = nullptr);
    ~TSessionEnd() override;

    TSessionEnd(const TSessionEnd&) = delete;
    TSessionEnd& operator=(const TSessionEnd&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void signalArrived();

    std::function<void()> endSession;
    QSocketNotifier* notifier = nullptr;
    bool ending = false;
};
