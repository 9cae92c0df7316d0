// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a whole in one process: how it reads its errors, the start
// sequence and its failure, an error escaping the calculate command in the
// real window, and the ways the loop is told to end.

#include "BoxWatcher.h"
#include "QtTestMain.h"

#include "app/Program.h"
#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"
#include "ui/Unit1.h"
#include "vcl/Application.h"
#include "vcl/FormatSettings.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <cfenv>
#include <csignal>
#include <stdexcept>

namespace {

// The main window with the calculate command's beeps counted.
class CountingForm : public TForm1 {
public:
    using TForm1::TForm1;
    int beeps = 0;
    // The command asks the form for its operations, so returning the member below puts the
    // counting version in its way without changing the command.
    ostavel::WindowOperations& Operations() override { return counting; }

private:
    // Only Beep is overridden; the other operations are inherited unchanged. The member is built
    // after the TForm1 base and the counter, so both exist when it takes its reference to the
    // form.
    class Counting : public Form1Operations {
    public:
        explicit Counting(CountingForm& form) : Form1Operations(form), form_(form) {}
        void Beep() override {
            ++form_.beeps;
            // The base call keeps the real beep, so the counted window still behaves as the
            // program's own.
            Form1Operations::Beep();
        }

    private:
        CountingForm& form_;
    } counting{*this};
};

// A main window whose construction fails, the way chosen for the test.
class FailingForm : public TForm {
public:
    enum class Failure { ProgramError, ErrorWithFullStop, ForeignError };
    // The constructor takes nothing but an owner, so the row's choice reaches it through this
    // static. It must be set before CreateForm runs.
    static inline Failure failure = Failure::ProgramError;

    // Each enumerator leads to a throw, so no FailingForm is ever completed. The title is set
    // first, which means the TForm base is already a working window when it has to be unwound.
    explicit FailingForm(TComponent* owner) : TForm(owner) {
        setWindowTitle("Ostavel");
        switch (failure) {
        case Failure::ProgramError:
            throw ostavel::EConvertError("Formular TFORM1 nicht gefunden");
        case Failure::ErrorWithFullStop:
            throw ostavel::Exception("Kein Speicher.");
        case Failure::ForeignError:
            // An int carries no message at all, so the box for it can only be empty.
            throw 42;
        }
    }
};

// The standard floating-point state disturbed the way an overflowing
// computation may leave it: a sticky flag and, for good measure, a changed
// rounding mode.
void disturbFloatEnvironment() {
    // The mode stays in force for the whole thread until something resets it, and so do the flags
    // raised next.
    std::fesetround(FE_UPWARD);
    std::feraiseexcept(FE_OVERFLOW | FE_INEXACT);
}

// Rewrites a literal spelled with a comma for the separator in use: where that is a point, "5,02"
// becomes "5.02". Without this the comparisons would hold only under a comma setting.
QString separated(const char* text) {
    const char32_t separator = DecimalSeparator();
    return QString::fromLatin1(text).replace(',', QString::fromUcs4(&separator, 1));
}

} // namespace

// QFETCH and addColumn need the enum known to Qt's meta-type system. The macro has to stand at
// global scope, outside the unnamed namespace, and before its first use.
Q_DECLARE_METATYPE(FailingForm::Failure)

class AppTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order declared, and that order matters. The start failure
    // expects no main form yet, so it precedes the tests that call MainForm(). Closing the window
    // expects Terminated() to be still false, so nothing that terminates may run before it.
    void initTestCase();
    void errorBoxText_data();
    void errorBoxText();
    void handleException_data();
    void handleException();
    void startFailureShowsOneBoxAndNoWindow_data();
    void startFailureShowsOneBoxAndNoWindow();
    void overflowInTheWindow();
    void closingTheMainWindowTerminatesWithoutHidingIt();
    void terminationEndsAnOpenErrorBox();

private:
    // The main window, made by the first test that needs it: the
    // application keeps its first form as the main one.
    CountingForm* MainForm();
    // Null until MainForm() has run; a test must call that before it uses this pointer directly.
    CountingForm* form = nullptr;
};

// The title is set here as well as in earlier tests, so that a test run on its own still gets the
// caption it compares. CreateForm fills the member through the argument.
CountingForm* AppTest::MainForm() {
    if (!form) {
        Application->SetTitle("Ostavel");
        Application->CreateForm(form);
    }
    return form;
}

void AppTest::initTestCase() {
    PrepareApplication(*Application);
    // The later checks for a restored state mean something only if the state was standard to begin
    // with.
    QVERIFY(ostavel::FloatEnvironmentIsStandard());
}

// The rows pin a rule on the last byte: above '.' (hex 2E) a full stop is added, at or below it
// the text stays. So '?' (3F) gets one, while '!' (21) and ')' (29) do not.
void AppTest::errorBoxText_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("empty stays empty") << QByteArray("") << QByteArray("");
    QTest::newRow("letter") << QByteArray("Gleitkommaüberlauf")
                            << QByteArray("Gleitkommaüberlauf.");
    // In UTF-8 the last byte of ü is hex BC. It counts as above '.' only when compared as
    // unsigned; as a signed char it would be negative and the full stop would be missing.
    QTest::newRow("umlaut at the end")
        << QByteArray("Überlauf bei ü") << QByteArray("Überlauf bei ü.");
    QTest::newRow("euro sign") << QByteArray("100 €") << QByteArray("100 €.");
    QTest::newRow("digit") << QByteArray("Fehler 42") << QByteArray("Fehler 42.");
    QTest::newRow("question mark") << QByteArray("Warum?") << QByteArray("Warum?.");
    QTest::newRow("colon") << QByteArray("Fehler:") << QByteArray("Fehler:.");
    // '/' is hex 2F and '-' is 2D, so this row and the hyphen row hold the limit from both sides.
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

void AppTest::errorBoxText() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, shown);
    const TErrorReport report =
        ReadError(std::make_exception_ptr(ostavel::Exception(message.toStdString())));
    QCOMPARE(QByteArray::fromStdString(report.Text), shown);
    // This holds for the empty message too: an error without text is still to be shown, unlike an
    // abort.
    QVERIFY(!report.Dropped);
}

void AppTest::handleException_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QString>("text");

    // The full stop in the expected text is added when the error is read, by the rule tested
    // above.
    QTest::newRow("overflow") << std::make_exception_ptr(
                                     ostavel::EOverflow(ostavel::OverflowMessage))
                              << true << QString("Gleitkommaüberlauf.");
    QTest::newRow("convert error")
        << std::make_exception_ptr(ostavel::EConvertError("kaputt!")) << true << QString("kaputt!");
    QTest::newRow("abort is dropped")
        << std::make_exception_ptr(ostavel::EAbort("nie gezeigt")) << false << QString();
    // The text "intern" must not reach the user, but the error still brings up a box.
    QTest::newRow("standard library error, empty text")
        << std::make_exception_ptr(std::runtime_error("intern")) << true << QString("");
    QTest::newRow("not an exception class, empty text")
        << std::make_exception_ptr(42) << true << QString("");
}

// Takes the mouse and disturbs the floating-point state, then handles the error. A reader wrapped
// around ReadError records what was already restored at that moment, before any box appears.
void AppTest::handleException() {
    QFETCH(std::exception_ptr, error);
    QFETCH(bool, reported);
    QFETCH(QString, text);

    Application->SetTitle("Ostavel");
    QWidget captured;
    captured.show();
    QVERIFY(QTest::qWaitForWindowExposed(&captured));
    captured.grabMouse();
    QCOMPARE(QWidget::mouseGrabber(), &captured);
    disturbFloatEnvironment();
    QVERIFY(!ostavel::FloatEnvironmentIsStandard());

    // By the time the error is read, everything is back in order.
    struct {
        // The starting values are ones the checks reject, so a reader that is never called cannot
        // pass. Grabber starts at its expected null and relies on Read for that.
        bool Read = false;
        bool Standard = false;
        int Flags = -1;
        QWidget* Grabber = nullptr;
    } atReading;
    Application->SetErrorReader([&](const std::exception_ptr& e) {
        atReading = {true, ostavel::FloatEnvironmentIsStandard(), std::fetestexcept(FE_ALL_EXCEPT),
                     QWidget::mouseGrabber()};
        return ReadError(e);
    });
    const auto boxes = BoxesDuring([&] { Application->HandleException(error); });
    // The wrapper refers to locals of this test, so it must be replaced before they go out of
    // scope.
    Application->SetErrorReader(ReadError);

    QVERIFY(atReading.Read);
    QVERIFY(atReading.Standard);
    QCOMPARE(atReading.Flags, 0);
    QCOMPARE(atReading.Grabber, nullptr);
    // An abort must bring up no box at all, not merely an empty one.
    QCOMPARE(boxes.size(), reported ? 1 : 0);
    if (reported) {
        QCOMPARE(boxes[0].Caption, QString("Ostavel"));
        QCOMPARE(boxes[0].Text, text);
        QCOMPARE(boxes[0].Icon, QMessageBox::Critical);
    }
    QVERIFY(ostavel::FloatEnvironmentIsStandard());
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void AppTest::startFailureShowsOneBoxAndNoWindow_data() {
    QTest::addColumn<FailingForm::Failure>("failure");
    QTest::addColumn<QString>("text");
    QTest::newRow("program error")
        << FailingForm::Failure::ProgramError << QString("Formular TFORM1 nicht gefunden.");
    QTest::newRow("message ending in a full stop")
        << FailingForm::Failure::ErrorWithFullStop << QString("Kein Speicher.");
    QTest::newRow("not an Exception: empty text")
        << FailingForm::Failure::ForeignError << QString();
}

void AppTest::startFailureShowsOneBoxAndNoWindow() {
    QFETCH(FailingForm::Failure, failure);
    QFETCH(QString, text);
    FailingForm::failure = failure;

    // Were this null from the start, the check below would pass even if CreateForm left the
    // variable alone.
    FailingForm* failed = reinterpret_cast<FailingForm*>(this); // anything but null
    bool ran = false;
    const auto boxes = BoxesDuring([&] {
        // The error has to end this sequence inside CreateForm: ran stays false and the loop is
        // never entered.
        StartGuarded([&] {
            Application->Initialize();
            Application->SetTitle("Ostavel");
            Application->CreateForm(failed);
            ran = true;
            Application->Run();
        });
    });

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].Caption, QString("Ostavel"));
    QCOMPARE(boxes[0].Text, text);
    QCOMPARE(boxes[0].Icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].Buttons, QStringList{"OK"});
    QCOMPARE(failed, nullptr);
    QVERIFY(!ran);
    // The failed form must not stay registered as the main one, or the window made later by
    // MainForm() could not take that place.
    QCOMPARE(Application->MainForm(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->metaObject()->className()));
}

void AppTest::overflowInTheWindow() {
    QCOMPARE(Application->MainForm(), MainForm());
    // The window shows the application's icon, having none of its own.
    QVERIFY(!QApplication::windowIcon().isNull());
    // Copies of one QIcon share its cache key, so equal keys show that it is the same icon and not
    // just a similar one.
    QCOMPARE(form->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form));

    // The click goes to the native window at the button's position, not straight to the button, so
    // focus and modality act on it as on a real click.
    const auto clickBerechnen = [&] {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          form->btn_berechnen->geometry().center());
    };

    form->Anlagebetrag->SetFocus();
    // At 90 percent, monthly, 50000 days multiply an amount by about 2.2e52. From 1e300 that gives
    // about 2.2e352, beyond the largest double of about 1.8e308.
    QTest::keyClicks(form->Anlagebetrag, "1e300");
    // Longer than the box lets anyone type; the command writes it back.
    form->Anlagedauer->SetText(" 50000 ");
    form->Zinssatz->SetFocus();
    QTest::keyClicks(form->Zinssatz->Edit(), "90");
    QTest::keyClick(form->Zinsverrechnung, Qt::Key_M);
    QCOMPARE(form->Anlagebetrag->Text(), QString("1e300"));
    QCOMPARE(form->Zinssatz->Text(), QString("90"));
    QCOMPARE(form->Zinsverrechnung->Text(), QString("monatlich"));

    auto boxes = BoxesDuring(clickBerechnen);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].Caption, QString("Ostavel"));
    QCOMPARE(boxes[0].Text, QString("Gleitkommaüberlauf."));
    QCOMPARE(boxes[0].Icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].Buttons, QStringList{"OK"});
    // The overflow left the command before it wrote any result, so both fields keep their initial
    // value.
    QCOMPARE(form->Zinsertrag->Text(), QString("0"));
    QCOMPARE(form->EffZinssatz->Text(), QString("0"));
    QCOMPARE(form->beeps, 0);
    // The day count is written back before the calculation, so the spaces are gone although the
    // run failed.
    QCOMPARE(form->Anlagedauer->Text(), QString("50000"));
    QVERIFY(ostavel::FloatEnvironmentIsStandard());
    QVERIFY(form->isVisible());
    QVERIFY(!Application->Terminated());
    // The window is active again, with the focus where the click put it.
    QTRY_COMPARE(QApplication::activeWindow(), form);
    QCOMPARE(QApplication::focusWidget(), form->btn_berechnen);

    // The next calculation runs normally.
    form->Anlagebetrag->SetText("500");
    form->Anlagedauer->SetText("360");
    form->Zinssatz->SetText(separated("1,00"));
    boxes = BoxesDuring(clickBerechnen);
    QCOMPARE(boxes.size(), 0);
    // Twelve months at 1 percent turn 500 into about 505.023, so the interest of 5.023 is shown
    // with two decimals.
    QCOMPARE(form->Zinsertrag->Text(), separated("5,02"));
    QCOMPARE(form->EffZinssatz->Text(), separated("1,00"));
    // The one beep belongs to this run; the overflowing one added none.
    QCOMPARE(form->beeps, 1);
}

void AppTest::closingTheMainWindowTerminatesWithoutHidingIt() {
    MainForm()->Show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QVERIFY(!Application->Terminated());
    // close() returns false when the window refuses the close event. The request is turned into a
    // termination instead, and the window stays up until the loop ends.
    QVERIFY(!form->close());
    QVERIFY(form->isVisible());
    // Terminate only posts the quit message: the loop takes it on its next step.
    QTRY_VERIFY(Application->Terminated());
    QVERIFY(form->isVisible());
}

void AppTest::terminationEndsAnOpenErrorBox() {
    // The session ends while an error box is up: the box goes, and with it
    // the loop. Nobody clicks OK here, unless the box stays for seconds.
    bool clickedAway = false;
    // ShowException blocks in the box's own loop, so the signal has to come from a timer started
    // beforehand.
    QTimer::singleShot(100, [] { std::raise(SIGTERM); });
    QTimer::singleShot(5000, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            clickedAway = true;
            box->buttons().value(0)->click();
        }
    });
    Application->ShowException(
        std::make_exception_ptr(ostavel::EOverflow(ostavel::OverflowMessage)));
    // Still false means that the termination closed the box, not the fallback click.
    QVERIFY(!clickedAway);
    QVERIFY(Application->Terminated());
}

OSTAVEL_QT_TEST(AppTest, TestApplication::Program)
#include "AppTest.moc"
