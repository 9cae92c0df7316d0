// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/QtApplication.h"

#include <string>
#include <utility>

namespace {
// QApplication keeps a reference to argc and the argv array for its whole
// life, so both live here rather than on the stack.
std::string programNameArgument;
int fakeArgc = 1;
char* fakeArgv[] = {nullptr, nullptr};

int& ArgumentsNaming(const char* programName) {
    programNameArgument = programName;
    fakeArgv[0] = programNameArgument.data();
    return fakeArgc;
}
} // namespace

TQtApplication::TQtApplication(const char* programName)
    : QApplication(ArgumentsNaming(programName), fakeArgv) {}

TQtApplication::~TQtApplication() = default;

void TQtApplication::SetDispatchErrorHandler(DispatchErrorHandler handler) {
    dispatchErrorHandler = std::move(handler);
}

void TQtApplication::RunHandler(const std::function<void()>& handler) {
    std::exception_ptr error;
    try {
        handler();
        return;
    } catch (...) {
        error = std::current_exception();
    }
    auto* app = qobject_cast<TQtApplication*>(QCoreApplication::instance());
    if (!app || !app->dispatchErrorHandler)
        std::rethrow_exception(error);
    app->dispatchErrorHandler(error);
}

bool TQtApplication::notify(QObject* receiver, QEvent* event) {
    std::exception_ptr error;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (!dispatchErrorHandler)
            throw;
        error = std::current_exception();
    }
    // Reported outside the catch block: the report may run a modal loop.
    dispatchErrorHandler(error);
    return false;
}
