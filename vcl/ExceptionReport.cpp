#include "vcl/ExceptionReport.h"

#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"

#include "vcl/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace vcl {

std::string ErrorBoxText(std::string_view message) {
    return ostavel::MessageWithFullStop(std::string(message));
}

void ShowErrorBox(const QString& caption, std::string_view message) {
    // No parent: the box belongs to the application as a whole, not to one
    // window, and blocks all of them while it is up.
    ShowModalBox(QMessageBox::Critical, caption, QString::fromStdString(ErrorBoxText(message)),
                 nullptr);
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
