#include "Application.h"

#include <QEvent>
#include <QFile>
#include <QIcon>

TApplication* Application = nullptr;

namespace {

// The quit message of the loop; a type of its own, so that nothing else Qt
// does on QEvent::Quit (closing every window) runs with it.
const QEvent::Type QuitMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    // The main window is never really closed: closing it terminates the loop.
    setQuitOnLastWindowClosed(false);
    // The application icon, when the program carries one.
    if (QFile::exists(QStringLiteral(":/MAINICON")))
        setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

TApplication::~TApplication() {
    DestroyForms();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::AddForm(TForm* form) {
    Forms_.push_back(form);
    if (!MainForm_)
        MainForm_ = form;
}

void TApplication::DestroyForms() {
    // In reverse order of creation.
    while (!Forms_.empty()) {
        TForm* form = Forms_.back();
        Forms_.pop_back();
        if (form == MainForm_)
            MainForm_ = nullptr;
        delete form;
    }
}

void TApplication::Run() {
    if (MainForm_ && ShowMainForm_)
        MainForm_->Show();
    while (!Terminated_)
        HandleMessage();
}

void TApplication::HandleMessage() {
    processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::Terminate() {
    postEvent(this, new QEvent(QuitMessage));
}

bool TApplication::event(QEvent* event) {
    if (event->type() == QuitMessage || event->type() == QEvent::Quit) {
        Terminated_ = true;
        return true;
    }
    return QApplication::event(event);
}
