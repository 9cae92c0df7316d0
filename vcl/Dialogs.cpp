// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Dialogs.h"

#include "vcl/Placement.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

namespace {

class TMessageForm : public QMessageBox {
public:
    TMessageForm(Icon icon, const QString& caption, const QString& text, QWidget* parent)
        : QMessageBox(icon, caption, text, NoButton, parent) {}

protected:
    void showEvent(QShowEvent* event) override {
        // The box sizes itself while being shown; then it keeps that size and
        // stands centred.
        QMessageBox::showEvent(event);
        if (!event->spontaneous() && !Sized_) {
            Sized_ = true;
            setFixedSize(size());
            // Its frame and all, as the main window.
            Placement_.BeforeShowing(this);
        }
    }

    bool event(QEvent* event) override {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::WindowActivate)
            Placement_.Activated(this);
        return handled;
    }

private:
    bool Sized_ = false;
    CentredPlacement Placement_;
};

QString Caption(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return QStringLiteral("Warnung");
    }
    return {};
}

QMessageBox::Icon Icon(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void ShowModalBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                  QWidget* parent) {
    TMessageForm box(icon, caption, text, parent);
    // OK is the one button there is: a plain button, no icon beside its caption.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // After the modality, which puts Qt's default dialog flags back.
    box.setWindowFlags(MessageBoxFlags);
    // Where no window manager hands the activation back, the box does.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    box.exec();
    if (active && active->isVisible()) {
        active->activateWindow();
        if (focus && focus->window() == active)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

int MessageDlg(const QString& Msg, TMsgDlgType DlgType, std::initializer_list<TMsgDlgBtn> Buttons,
               int /*HelpCtx*/) {
    // OK is the only button there is, and a box always has it.
    Q_ASSERT(Buttons.size() == 1 && *Buttons.begin() == mbOK);
    ShowModalBox(Icon(DlgType), Caption(DlgType), Msg, QApplication::activeWindow());
    return mrOk;
}

void ShowErrorBox(const QString& caption, const QString& text) {
    // No parent: the box belongs to the application as a whole, not to one
    // window, and blocks all of them while it is up.
    ShowModalBox(QMessageBox::Critical, caption, text, nullptr);
}

void Beep() {
    QApplication::beep();
}
