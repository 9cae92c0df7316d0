#include "vcl/QtApplication.h"

#include <utility>

namespace vcl {

namespace {
// QApplication keeps a reference to argc and the argv array for its whole
// life, so both live here rather than on the stack.
char programName[] = "ostavel";
int fakeArgc = 1;
char* fakeArgv[] = {programName, nullptr};
} // namespace

TQtApplication::TQtApplication() : QApplication(fakeArgc, fakeArgv) {}

TQtApplication::~TQtApplication() = default;

void TQtApplication::SetDispatchErrorHandler(DispatchErrorHandler handler) {
    dispatchErrorHandler = std::move(handler);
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

} // namespace vcl
