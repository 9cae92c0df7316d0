#pragma once

#include "Classes.h"
#include "Form.h"

#include <QApplication>
#include <QString>

#include <new>
#include <type_traits>
#include <vector>

// The application object: the Qt application, the forms it owns and the
// message loop. Exactly one exists; `Application` points to it while it lives.
class TApplication : public QApplication {
    Q_OBJECT
public:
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

protected:
    bool event(QEvent* event) override;

    // Marks the end of the loop at once (as the quit message does when taken).
    void SetTerminated() { Terminated_ = true; }

private:
    void AddForm(TForm* form);
    void DestroyForms();

    QString Title_;
    TForm* MainForm_ = nullptr;
    std::vector<TForm*> Forms_; // owned, in order of creation
    bool ShowMainForm_ = true;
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
