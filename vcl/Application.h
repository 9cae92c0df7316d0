// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/Classes.h"
#include "vcl/Form.h"
#include "vcl/QtApplication.h"
#include "vcl/SessionEnd.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

// What the program makes of an error that reaches the platform. The platform
// knows none of the program's error classes: they live below it, with the
// computation, which must not depend on the platform, so they cannot derive
// from a class of the platform's either. One function handed in by the
// program (TApplication::SetErrorReader) is the whole bridge: it says which
// text the error box shows and which errors the loop drops silently.
struct TErrorReport {
    std::string Text; // as the box shows it
    bool Dropped = false;
};
using TErrorReader = std::function<TErrorReport(const std::exception_ptr& error)>;

// The application object: the Qt application, the forms it owns and the
// message loop. Exactly one exists; `Application` points to it while it lives.
// It reads no command line. It reports errors that escape the handling of an
// event (HandleException) and ends the loop when the session or the system
// asks the program to end (SIGTERM, SIGHUP, the session manager), or when its
// main form is closed. Qt's own texts (context menus and the like) are German
// whatever the user's language.
class TApplication : public TQtApplication {
    Q_OBJECT
public:
    // Qt knows the program by `programName` (the window system's class name
    // of its windows, for one) and sees no other argument. The application's
    // icon is the resource MAINICON (":/MAINICON"), where there is one.
    explicit TApplication(const char* programName);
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

    // Shows the main form and handles messages until Terminated is set.
    void Run();

    // Handles the messages waiting, or waits for one; one step of Run's loop.
    void HandleMessage();

    // Asks the loop to end: posts the quit message and returns at once. The
    // loop sets Terminated when it takes that message and ends after that step.
    void Terminate();

    bool Terminated() const { return Terminated_; }

    // How the program reads its errors. Until it says, an error shows the
    // what() of a standard exception, an empty text for anything else, and
    // none is dropped.
    void SetErrorReader(TErrorReader reader);

    // What the program puts back after an error reached the loop, before the
    // error is reported.
    void SetAfterError(std::function<void()> restore);

    // The standard error box for an error: the text its reader gives,
    // captioned with the current Title, the error icon and one OK button,
    // modal over every window. Returns when the user has dismissed it.
    void ShowException(const std::exception_ptr& E);

    // What the loop does with an error that escaped the handling of an event:
    // the program's state put back (AfterError), the mouse capture released,
    // a dropped error left at that, anything else shown by ShowException.
    void HandleException(const std::exception_ptr& error);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddForm(TForm* form);
    void DestroyForms();

    std::unique_ptr<TSessionEnd> SessionEnd_;
    TErrorReader ErrorReader_;
    std::function<void()> AfterError_;
    QString Title_;
    TForm* MainForm_ = nullptr;
    std::vector<TForm*> Forms_; // owned, in order of creation
    bool Terminated_ = false;
};

extern TApplication* Application;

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
