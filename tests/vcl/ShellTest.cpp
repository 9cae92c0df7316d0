// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces beneath the application object on their own, under the bare Qt
// application: errors that escape the delivery of an event reach the dispatch
// error handler, and the ways the session ends the program.

#include "BoxWatcher.h"
#include "QtTestMain.h"

#include "vcl/Dialogs.h"
#include "vcl/QtApplication.h"
#include "vcl/SessionEnd.h"

#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <stdexcept>

namespace {

// An object whose user events can fail at will. The count goes up before the throw, so a test can
// tell a delivery that failed from one that never took place.
class ThrowingObject : public QObject {
public:
    int delivered = 0;
    bool throwNext = true;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++delivered;
        if (throwNext)
            throw std::runtime_error("not one of the program's errors");
        return true;
    }
};

} // namespace

class ShellTest : public QObject {
    Q_OBJECT

private slots:
    void errorInClickHandlerIsReportedAndLoopGoesOn();
    void errorInAnyEventDelivery();
    void signalsEndTheSession_data();
    void signalsEndTheSession();
    void quitRequestEndsTheSession();
};

void ShellTest::errorInClickHandlerIsReportedAndLoopGoesOn() {
    // static_cast checks nothing at run time: it holds only while the test's main function creates
    // a TQtApplication.
    auto* app = static_cast<TQtApplication*>(qApp);
    app->SetDispatchErrorHandler([](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ShowErrorBox("Ostavel", e.what());
        }
    });

    QWidget window;
    auto* button = new QPushButton("Berechnen", &window);
    int started = 0;
    int finished = 0;
    bool overflow = true;
    connect(button, &QPushButton::clicked, [&] {
        // The throw leaves the body between the two counters, so a failed click raises started but
        // not finished.
        TQtApplication::RunHandler([&] {
            ++started;
            if (overflow)
                throw std::overflow_error("Gleitkommaüberlauf");
            ++finished;
        });
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The second round shows that the first error left the loop and the button working: started
    // must be 1, then 2, with one box each time.
    for (int round = 1; round <= 2; ++round) {
        const auto boxes = BoxesDuring([&] { QTest::mouseClick(button, Qt::LeftButton); });
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].Text, QString("Gleitkommaüberlauf"));
        QCOMPARE(started, round);
        QCOMPARE(finished, 0);
    }
    overflow = false;
    const auto boxes = BoxesDuring([&] { QTest::mouseClick(button, Qt::LeftButton); });
    QCOMPARE(boxes.size(), 0);
    QCOMPARE(finished, 1);
    app->SetDispatchErrorHandler({});
}

void ShellTest::errorInAnyEventDelivery() {
    auto* app = static_cast<TQtApplication*>(qApp);
    QList<QByteArray> reports;
    app->SetDispatchErrorHandler([&](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reports.append(e.what());
        }
    });

    ThrowingObject target;
    // Posted events belong to the queue and are delivered only once QTRY_COMPARE runs the loop.
    // Two wait there together, so the second shows that a failed delivery does not cost the next
    // one.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QTRY_COMPARE(target.delivered, 2);
    QCOMPARE(reports, QList<QByteArray>(
                          {"not one of the program's errors", "not one of the program's errors"}));

    // A delivery that succeeds must report nothing: the count of deliveries goes to 3, the reports
    // stay at 2.
    target.throwNext = false;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QTRY_COMPARE(target.delivered, 3);
    QCOMPARE(reports.size(), 2);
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
        // Declared before the TSessionEnd, whose callback refers to it. The inner block ends the
        // object's life before the signal's disposition is looked at below.
        int ended = 0;
        TSessionEnd sessionEnd([&] { ++ended; });
        // raise() returns after the handler has run. Without a handler the default action of
        // either signal would end the test program here.
        QCOMPARE(std::raise(signal), 0);
        // Nothing happens inside the signal handler; the loop does the work.
        QCOMPARE(ended, 0);
        QTRY_COMPARE(ended, 1);
        // Another 20 ms of the loop, to catch a second call for the same signal.
        QTest::qWait(20);
        QCOMPARE(ended, 1);
    }
    struct sigaction action {};
    // With no new action given, sigaction only reads the present one. It must be the default again
    // now that the TSessionEnd is gone.
    QCOMPARE(::sigaction(signal, nullptr, &action), 0);
    QVERIFY(action.sa_handler == SIG_DFL);
}

void ShellTest::quitRequestEndsTheSession() {
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int ended = 0;
    TSessionEnd sessionEnd([&] { ++ended; });
    QEvent quit(QEvent::Quit);
    // sendEvent delivers at once, so the callback must have run by the next line without any turn
    // of the loop. The window staying up shows that the request itself closes nothing.
    QCoreApplication::sendEvent(qApp, &quit);
    QCOMPARE(ended, 1);
    QVERIFY(window.isVisible());
}

OSTAVEL_QT_TEST(ShellTest, TestApplication::QtOnly)
#include "ShellTest.moc"
