#include "vcl/ExceptionReport.h"

#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"

#include "vcl/Form.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QWidget>

namespace vcl {

namespace {

// Like the warning boxes, the error box stands in the middle of the screen.
class ErrorBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            move(CentredOnPrimaryScreen(frameGeometry().size()));
    }
};

} // namespace

std::string ErrorBoxText(std::string_view message) {
    return ostavel::MessageWithFullStop(std::string(message));
}

void ShowErrorBox(const QString& caption, std::string_view message) {
    // No parent: the box belongs to the application as a whole, not to one
    // window, and blocks all of them while it is up.
    ErrorBox box(QMessageBox::Critical, caption, QString::fromStdString(ErrorBoxText(message)),
                 QMessageBox::NoButton);
    // One plain OK button, as on the warning boxes.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // The box belongs to no window, so nothing hands the activation back by
    // itself: the window that was active and its focus are restored here.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    box.exec();
    if (active && active->isVisible()) {
        active->activateWindow();
        if (focus && focus->window() == active)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
}

std::string ExceptionMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ostavel::Exception& e) {
        return e.Message;
    } catch (...) {
        return {};
    }
}

void HandleException(const std::exception_ptr& error,
                     const std::function<void(const std::string& message)>& show) {
    // The computation may have left flags or settings behind; the next
    // command must start from the state of start-up.
    ostavel::InitFloatEnvironment();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    try {
        std::rethrow_exception(error);
    } catch (const ostavel::EAbort&) {
        return;
    } catch (...) {
    }
    show(ExceptionMessage(error));
}

} // namespace vcl
