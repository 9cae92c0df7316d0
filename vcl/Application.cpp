// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Application.h"

#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/QtTexts.h"

#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QThread>
#include <QTranslator>
#include <QWidget>

TApplication* Application = nullptr;

namespace {

// The quit message of the loop; a type of its own, so that nothing else Qt
// does on QEvent::Quit (closing every window) runs with it.
const QEvent::Type QuitMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

TErrorReport WhatItSays(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return {e.what()};
    } catch (...) {
        return {};
    }
}

} // namespace

TApplication::TApplication(const char* programName)
    : TQtApplication(programName), ErrorReader_(WhatItSays) {
    Application = this;
    SetDispatchErrorHandler([this](const std::exception_ptr& error) { HandleException(error); });
    SessionEnd_ = std::make_unique<TSessionEnd>([this] { Terminate(); });
    // The main window is never really closed: closing it terminates the loop.
    setQuitOnLastWindowClosed(false);
    // The application's icon, MAINICON among the resources, where there is one.
    const QImage icon = ReadIcon(ReadWhole(QStringLiteral(":/MAINICON")));
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    // Qt's own texts in German, where the system has them; without them Qt's
    // menus speak English and the program runs all the same.
    if (std::unique_ptr<QTranslator> texts = GermanQtTexts(QtTranslationsDirectory())) {
        texts->setParent(this);
        installTranslator(texts.release());
    }
}

TApplication::~TApplication() {
    SessionEnd_.reset();
    DestroyForms();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::AddForm(TForm* form) {
    Forms_.push_back(form);
    if (!MainForm_) {
        MainForm_ = form;
        // Closing the main form ends the application instead (eventFilter);
        // the form itself knows nothing of the application.
        form->installEventFilter(this);
    }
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
    if (MainForm_)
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

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    // The main window is not hidden: closing it ends the application, which
    // destroys it when the loop has ended.
    if (watched == MainForm_ && event->type() == QEvent::Close) {
        event->ignore();
        Terminate();
        return true;
    }
    return TQtApplication::eventFilter(watched, event);
}

void TApplication::SetErrorReader(TErrorReader reader) {
    ErrorReader_ = reader ? std::move(reader) : TErrorReader(WhatItSays);
}

void TApplication::SetAfterError(std::function<void()> restore) {
    AfterError_ = std::move(restore);
}

void TApplication::ShowException(const std::exception_ptr& E) {
    ShowErrorBox(Title_, QString::fromStdString(ErrorReader_(E).Text));
}

void TApplication::HandleException(const std::exception_ptr& error) {
    // Whatever the failed handler left behind, the next command starts from
    // the state of start-up.
    if (AfterError_)
        AfterError_();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const TErrorReport report = ErrorReader_(error);
    if (!report.Dropped)
        ShowErrorBox(Title_, QString::fromStdString(report.Text));
}
