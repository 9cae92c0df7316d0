// The pieces of the application shell on their own: the error box and its
// text, what the loop does with an error that escapes an event, and the ways
// the session ends the program.

#include "BoxWatcher.h"
#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"
#include "vcl/ExceptionReport.h"
#include "vcl/QtApplication.h"
#include "vcl/SessionEnd.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cfenv>
#include <csignal>
#include <stdexcept>

namespace {

// The standard floating-point state disturbed the way an overflowing
// computation may leave it: a sticky flag and, for good measure, a changed
// rounding mode.
void disturbFloatEnvironment() {
    // Left in place, this would make later results round upwards, so handling an error has to undo
    // it.
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_OVERFLOW | FE_INEXACT);
}

// Throws from event() itself, so the error leaves the delivery of an event without any slot or
// handler of the program's being involved.
class ThrowingObject : public QObject {
public:
    int delivered = 0;
    bool throwNext = true;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Counted before the throw, so a delivery that fails is still seen as a delivery.
        ++delivered;
        if (throwNext)
            throw std::runtime_error("not one of the program's errors");
        return true;
    }
};

} // namespace

// The tests share the one application made in main(). A test that installs a dispatch handler
// therefore takes it out again at its end.
class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void errorBoxText_data();
    void errorBoxText();
    void errorBoxLooksAndBlocks();
    void handleException_data();
    void handleException();
    void errorInClickHandlerIsReportedAndLoopGoesOn();
    void errorInAnyEventDelivery();
    void signalsEndTheSession_data();
    void signalsEndTheSession();
    void quitRequestEndsTheSession();
};

// Only the last byte decides: one above '.' gets a full stop after it, '.' itself and lower ones
// do not. A space (hex 20) is left alone, while a digit such as '2' (32) is not.
void ShellTest::errorBoxText_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("empty stays empty") << QByteArray("") << QByteArray("");
    QTest::newRow("letter") << QByteArray("Gleitkommaüberlauf")
                            << QByteArray("Gleitkommaüberlauf.");
    QTest::newRow("umlaut at the end")
        << QByteArray("Überlauf bei ü") << QByteArray("Überlauf bei ü.");
    // The euro sign ends in the UTF-8 byte hex AC, which must count as above '.' and not as a
    // negative char.
    QTest::newRow("euro sign") << QByteArray("100 €") << QByteArray("100 €.");
    QTest::newRow("digit") << QByteArray("Fehler 42") << QByteArray("Fehler 42.");
    QTest::newRow("question mark") << QByteArray("Warum?") << QByteArray("Warum?.");
    QTest::newRow("colon") << QByteArray("Fehler:") << QByteArray("Fehler:.");
    QTest::newRow("slash, first byte above '.'") << QByteArray("a/") << QByteArray("a/.");
    QTest::newRow("full stop") << QByteArray("Fertig.") << QByteArray("Fertig.");
    QTest::newRow("exclamation") << QByteArray("Zinssatz ungültig!")
                                 << QByteArray("Zinssatz ungültig!");
    QTest::newRow("parenthesis") << QByteArray("(x)") << QByteArray("(x)");
    QTest::newRow("comma") << QByteArray("a,") << QByteArray("a,");
    QTest::newRow("hyphen, byte just below '.'") << QByteArray("a-") << QByteArray("a-");
    QTest::newRow("space") << QByteArray("a ") << QByteArray("a ");
    QTest::newRow("single full stop") << QByteArray(".") << QByteArray(".");
    QTest::newRow("single letter") << QByteArray("x") << QByteArray("x.");
}

void ShellTest::errorBoxText() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, shown);
    // Comparing bytes shows that the UTF-8 text comes through unchanged apart from the added full
    // stop.
    QCOMPARE(QByteArray::fromStdString(vcl::ErrorBoxText(message.toStdString())), shown);
}

// The same click on another window is tried twice, while the box is up and after it has gone, to
// show that the box blocks the program's other windows.
void ShellTest::errorBoxLooksAndBlocks() {
    QWidget other;
    auto* button = new QPushButton("Berechnen", &other);
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    // Clicks go through the window system, which is where modality blocks them.
    const auto clickButton = [&] {
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    };
    // ShowErrorBox returns only after the box is dismissed, so the click on the other window is
    // passed as the callback that runs before OK is pressed.
    const auto boxes =
        boxesDuring([] { vcl::ShowErrorBox("Ostavel", "Gleitkommaüberlauf"); }, clickButton);

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString("Ostavel"));
    // The message was given without a full stop, so the box itself applies the rule for its text.
    QCOMPARE(boxes[0].text, QString("Gleitkommaüberlauf."));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY(boxes[0].onlyOk);
    QCOMPARE(boxes[0].modality, Qt::ApplicationModal);
    // The click on the other window while the box was up went nowhere ...
    QCOMPARE(clicks, 0);
    // ... and once the box is gone the window takes input again.
    clickButton();
    // This also proves the aim: the earlier zero came from the box blocking the click, not from a
    // click that missed the button.
    QCOMPARE(clicks, 1);
}

void ShellTest::handleException_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QByteArray>("message");

    // HandleException passes the message on as it stands. The full stop is added only when the box
    // is made, so none is expected here.
    QTest::newRow("overflow") << std::make_exception_ptr(
                                     ostavel::EOverflow(ostavel::OverflowMessage))
                              << true << QByteArray(ostavel::OverflowMessage);
    QTest::newRow("convert error") << std::make_exception_ptr(ostavel::EConvertError("kaputt!"))
                                   << true << QByteArray("kaputt!");
    QTest::newRow("abort is dropped")
        << std::make_exception_ptr(ostavel::EAbort("nie gezeigt")) << false << QByteArray();
    // An error that is not the program's own is still reported, but its text "intern" is withheld.
    QTest::newRow("standard library error, empty text")
        << std::make_exception_ptr(std::runtime_error("intern")) << true << QByteArray("");
    QTest::newRow("not an exception class, empty text")
        << std::make_exception_ptr(42) << true << QByteArray("");
}

// A callback stands where the box would be, so the state can be checked at the very moment the
// user would see the error.
void ShellTest::handleException() {
    QFETCH(std::exception_ptr, error);
    QFETCH(bool, reported);
    QFETCH(QByteArray, message);

    QWidget captured;
    captured.show();
    QVERIFY(QTest::qWaitForWindowExposed(&captured));
    captured.grabMouse();
    QCOMPARE(QWidget::mouseGrabber(), &captured);
    disturbFloatEnvironment();
    QVERIFY(!ostavel::FloatEnvironmentIsStandard());

    QList<QByteArray> shown;
    // A check that fails in here leaves just the lambda, before the append, so the count below
    // fails as well for a row that should be reported.
    vcl::HandleException(error, [&](const std::string& text) {
        // By the time the box would come up, everything is back in order.
        QVERIFY(ostavel::FloatEnvironmentIsStandard());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        shown.append(QByteArray::fromStdString(text));
    });

    QCOMPARE(shown.size(), reported ? 1 : 0);
    if (reported)
        QCOMPARE(shown[0], message);
    QVERIFY(ostavel::FloatEnvironmentIsStandard());
    // The sticky flags are checked on their own: one left raised could make a later calculation
    // look as if it had overflowed.
    QCOMPARE(std::fetestexcept(FE_ALL_EXCEPT), 0);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void ShellTest::errorInClickHandlerIsReportedAndLoopGoesOn() {
    // The cast holds because main() creates the application as a TQtApplication.
    auto* app = static_cast<vcl::TQtApplication*>(qApp);
    app->SetDispatchErrorHandler([](const std::exception_ptr& error) {
        vcl::HandleException(error,
                             [](const std::string& text) { vcl::ShowErrorBox("Ostavel", text); });
    });

    QWidget window;
    auto* button = new QPushButton("Berechnen", &window);
    int started = 0;
    int finished = 0;
    bool overflow = true;
    connect(button, &QPushButton::clicked, [&] {
        // Qt does not support exceptions thrown out of a slot through its signal delivery, so the
        // body goes through RunHandler.
        vcl::TQtApplication::RunHandler([&] {
            ++started;
            if (overflow)
                throw ostavel::EOverflow(ostavel::OverflowMessage);
            // Reached only when nothing was thrown, so started and finished together tell a
            // broken-off run from a complete one.
            ++finished;
        });
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The second round shows that the first error left the button and the loop working, and that
    // one click runs the handler once.
    for (int round = 1; round <= 2; ++round) {
        const auto boxes = boxesDuring([&] { QTest::mouseClick(button, Qt::LeftButton); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QString("Gleitkommaüberlauf."));
        QCOMPARE(started, round);
        QCOMPARE(finished, 0);
    }
    overflow = false;
    const auto boxes = boxesDuring([&] { QTest::mouseClick(button, Qt::LeftButton); });
    QCOMPARE(boxes.size(), 0);
    QCOMPARE(finished, 1);
    // The empty handler ends this test's reporting, so later tests start without it.
    app->SetDispatchErrorHandler({});
}

void ShellTest::errorInAnyEventDelivery() {
    auto* app = static_cast<vcl::TQtApplication*>(qApp);
    QList<QByteArray> reports;
    app->SetDispatchErrorHandler([&](const std::exception_ptr& error) {
        vcl::HandleException(error, [&](const std::string& text) {
            reports.append(QByteArray::fromStdString(text));
        });
    });

    ThrowingObject target;
    // Posted events are delivered later, from the loop that QTRY_COMPARE spins, and Qt owns and
    // deletes them. With two in the queue, the second must still arrive after the first has
    // thrown.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QTRY_COMPARE(target.delivered, 2);
    // One report for each failed delivery, both empty, because a std::runtime_error is not one of
    // the program's classes.
    QCOMPARE(reports, QList<QByteArray>({"", ""}));

    target.throwNext = false;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QTRY_COMPARE(target.delivered, 3);
    QCOMPARE(reports.size(), 2);
    // The handler refers to the local list of reports, so it must be gone before the list is.
    app->SetDispatchErrorHandler({});
}

void ShellTest::signalsEndTheSession_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void ShellTest::signalsEndTheSession() {
    QFETCH(int, signal);
    {
        int ended = 0;
        // The surrounding block ends this object's life early, so that the check after it can see
        // what its destructor leaves behind.
        vcl::TSessionEnd sessionEnd([&] { ++ended; });
        // raise() returns only after the handler has run in this thread, so the zero below is a
        // real result. With no handler installed, either signal would end the test program.
        QCOMPARE(std::raise(signal), 0);
        // Nothing happens inside the signal handler; the loop does the work.
        QCOMPARE(ended, 0);
        QTRY_COMPARE(ended, 1);
        // Some more turns of the loop would bring out a second call for the same signal.
        QTest::qWait(20);
        QCOMPARE(ended, 1);
    }
    struct sigaction action {};
    // With a null new action, sigaction only reads the current one. The default must be back, or a
    // later signal would reach a handler whose object is gone.
    QCOMPARE(::sigaction(signal, nullptr, &action), 0);
    QVERIFY(action.sa_handler == SIG_DFL);
}

void ShellTest::quitRequestEndsTheSession() {
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int ended = 0;
    vcl::TSessionEnd sessionEnd([&] { ++ended; });
    QEvent quit(QEvent::Quit);
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack
    // and the count can be checked without waiting.
    QCoreApplication::sendEvent(qApp, &quit);
    QCOMPARE(ended, 1);
    // The request only calls the function given; closing windows is not part of it.
    QVERIFY(window.isVisible());
}

// Written out because the tests need a TQtApplication, where Qt's own test macros would create a
// plain one. The floating-point state is set up before any test checks it.
int main(int argc, char** argv) {
    vcl::TQtApplication app;
    ostavel::InitFloatEnvironment();
    ShellTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ShellTest.moc"
