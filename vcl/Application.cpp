#include "Application.h"

#include "ExceptionReport.h"
#include "QtTexts.h"

#include "calc/FloatEnvironment.h"

#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QThread>
#include <QTranslator>

TApplication* Application = nullptr;

namespace {

// The quit message of the loop; a type of its own, so that nothing else Qt
// does on QEvent::Quit (closing every window) runs with it.
const QEvent::Type QuitMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

TApplication::TApplication() {
    Application = this;
    // Round to nearest, 64-bit significand, every exception masked: the state
    // that every computation and the recovery from an error rely on.
    ostavel::InitFloatEnvironment();
    SetDispatchErrorHandler([this](const std::exception_ptr& error) { HandleException(error); });
    SessionEnd_ = std::make_unique<vcl::TSessionEnd>([this] { Terminate(); });
    // The main window is never really closed: closing it terminates the loop.
    setQuitOnLastWindowClosed(false);
    // Qt's own texts in German, where the system has them; without them Qt's
    // menus speak English and the program runs all the same.
    if (std::unique_ptr<QTranslator> texts = vcl::GermanQtTexts(vcl::QtTranslationsDirectory())) {
        texts->setParent(this);
        installTranslator(texts.release());
    }
    // The application icon, when the program carries one.
    if (QFile::exists(QStringLiteral(":/MAINICON")))
        setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

TApplication::TApplication(int& /*argc*/, char** /*argv*/) : TApplication() {}

TApplication::~TApplication() {
    SessionEnd_.reset();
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
        // A modal box open at this moment ends as well, so that the loop
        // really ends after this step.
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(0);
        return true;
    }
    return TQtApplication::event(event);
}

void TApplication::ShowException(const ostavel::Exception& E) {
    vcl::ShowErrorBox(Title_, E.Message);
}

void TApplication::HandleException(const std::exception_ptr& error) {
    vcl::HandleException(
        error, [this](const std::string& message) { ShowException(ostavel::Exception(message)); });
}

void StartGuarded(const std::function<void()>& startSequence) {
    try {
        startSequence();
    } catch (const ostavel::Exception& E) {
        Application->ShowException(E);
    } catch (...) {
        Application->ShowException(ostavel::Exception(std::string()));
    }
}
