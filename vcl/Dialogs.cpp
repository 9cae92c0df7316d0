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
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        // The box sizes itself while being shown; centre it once that is done.
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            move(CentredOnPrimaryScreen(frameGeometry().size()));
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

int MessageDlg(const QString& Msg, TMsgDlgType DlgType,
               std::initializer_list<TMsgDlgBtn> /*Buttons*/, int /*HelpCtx: no help system*/) {
    const QPointer<QWidget> active = QApplication::activeWindow();
    TMessageForm box(Icon(DlgType), Caption(DlgType), Msg, QMessageBox::NoButton, active);
    // OK is the one button there is, and every box has it: a plain button, no
    // icon beside its caption.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // The window that was active is active again once the box is gone, also
    // where no window manager hands the activation back.
    if (active && active->isVisible())
        active->activateWindow();
    return mrOk;
}

void Beep() {
    QApplication::beep();
}
