#include "Dialogs.h"

#include "Form.h"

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
        if (!event->spontaneous()) {
            setFixedSize(size());
            move(CentredOnPrimaryScreen(frameGeometry().size()));
        }
    }
};

QString Caption(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return QStringLiteral("Warnung");
    case mtError:
        return QStringLiteral("Fehler");
    case mtInformation:
        return QStringLiteral("Information");
    case mtConfirmation:
        return QStringLiteral("Bestätigen");
    }
    return {};
}

QMessageBox::Icon Icon(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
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

int MessageDlg(const QString& Msg, TMsgDlgType DlgType,
               std::initializer_list<TMsgDlgBtn> /*Buttons*/, int /*HelpCtx: no help system*/) {
    ShowModalBox(Icon(DlgType), Caption(DlgType), Msg, QApplication::activeWindow());
    return mrOk;
}

void Beep() {
    QApplication::beep();
}
