#pragma once

#include "Classes.h"
#include "Form.h"
#include "QtApplication.h"
#include "SessionEnd.h"

#include "calc/Exceptions.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

// The application object: the Qt application, the forms it owns and the
// message loop. Exactly one exists; `Application` points to it while it lives.
// It reads no command line. It puts the floating-point unit into the state
// every computation relies on, reports errors that escape the handling of an
// event (HandleException) and ends the loop when the session or the system
// asks the program to end (SIGTERM, SIGHUP, the session manager). Qt's own
// texts (context menus and the like) are German whatever the user's language.
class TApplication : public vcl::TQtApplication {
    Q_OBJECT
public:
    TApplication();
    // The command line is ignored, Qt's own options included.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The platform's initialisation hook; nothing is registered, so it does nothing.
    void Initialize();

    QString Title() const { return Title_; }
    void SetTitle(const QString& title) { Title_ = title; }

    // Creates a form owned by the application. The reference is set before the
    // form's constructor runs and back to null if it throws; the exception goes
    // on. The first form created becomes the main form.
    template <class T> void CreateForm(T*& Reference);

    TForm* MainForm() const { return MainForm_; }

    // Whether Run shows the main form (true unless set otherwise).
    bool ShowMainForm() const { return ShowMainForm_; }
    void SetShowMainForm(bool show) { ShowMainForm_ = show; }

    // Shows the main form and handles messages until Terminated is set.
    void Run();

    // Handles the messages waiting, or waits for one; one step of Run's loop.
    void HandleMessage();

    // Asks the loop to end: posts the quit message and returns at once. The
    // loop sets Terminated when it takes that message and ends after that step.
    void Terminate();

    bool Terminated() const { return Terminated_; }

    // The standard error box for E: its message with the full stop rule,
    // captioned with the current Title, the error icon and one OK button,
    // modal over every window. Returns when the user has dismissed it.
    void ShowException(const ostavel::Exception& E);

    // What the loop does with an error that escaped the handling of an event:
    // the floating-point state back to that of start, the mouse capture
    // released, an EAbort dropped, anything else shown by ShowException (an
    // error of another kind with an empty text).
    void HandleException(const std::exception_ptr& error);

protected:
    bool event(QEvent* event) override;

    // Marks the end of the loop at once (as the quit message does when taken).
    void SetTerminated() { Terminated_ = true; }

private:
    void AddForm(TForm* form);
    void DestroyForms();

    std::unique_ptr<vcl::TSessionEnd> SessionEnd_;
    QString Title_;
    TForm* MainForm_ = nullptr;
    std::vector<TForm*> Forms_; // owned, in order of creation
    bool ShowMainForm_ = true;
    bool Terminated_ = false;
};

extern TApplication* Application;

// Runs the program's start sequence in one guarded block: an error that
// escapes it is shown in one error box (an error not of the class Exception
// with an empty text) and the function returns; no loop runs after it.
void StartGuarded(const std::function<void()>& startSequence);

template <class T> void TApplication::CreateForm(T*& Reference) {
    static_assert(std::is_base_of_v<TForm, T>, "CreateForm makes forms");
    // The storage exists and the reference points to it before construction.
    void* storage = ::operator new(sizeof(T));
    Reference = static_cast<T*>(storage);
    try {
        ::new (storage) T(this);
    } catch (...) {
        Reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    AddForm(Reference);
}
