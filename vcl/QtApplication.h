// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The Qt application object behind TApplication. It takes no command line:
// Qt sees only the program's name, so none of Qt's own options (-platform,
// -style, -reverse, ...) can change the program. Every error that escapes the
// delivery of an event to any object is caught right there and handed to the
// dispatch error handler; the event counts as not handled and the loop goes
// on with the next one.
class TQtApplication : public QApplication {
    Q_OBJECT

public:
    using DispatchErrorHandler = std::function<void(const std::exception_ptr& error)>;

    explicit TQtApplication(const char* programName);
    ~TQtApplication() override;

    void SetDispatchErrorHandler(DispatchErrorHandler handler);

    // Runs one event handler of the program (a click handler, say). An error
    // it raises is reported right at the handler's edge, exactly as one
    // caught around the dispatch would be, but without unwinding through Qt's
    // own frames first: Qt is built without exception support, so those
    // frames would not release what they hold.
    static void RunHandler(const std::function<void()>& handler);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    DispatchErrorHandler dispatchErrorHandler;
};
