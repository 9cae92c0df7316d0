// The program as a whole in one process: the start sequence and its failure,
// an error escaping the calculate command in the real window, and the ways the
// loop is told to end.

#include "BoxWatcher.h"
#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"
#include "ui/Unit1.h"
#include "vcl/Application.h"
#include "vcl/FormatSettings.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <csignal>

namespace {

// The main window with its beeps counted.
class CountingForm : public TForm1 {
public:
    using TForm1::TForm1;
    int beeps = 0;
    void Beep() override {
        ++beeps;
        TForm1::Beep();
    }
};

// A main window whose construction fails, the way chosen for the test.
class FailingForm : public TForm {
public:
    enum class Failure { ProgramError, ErrorWithFullStop, ForeignError };
    static inline Failure failure = Failure::ProgramError;

    explicit FailingForm(TComponent* owner) : TForm(owner) {
        setWindowTitle("Ostavel");
        switch (failure) {
        case Failure::ProgramError:
            throw ostavel::EConvertError("Formular TFORM1 nicht gefunden");
        case Failure::ErrorWithFullStop:
            throw ostavel::Exception("Kein Speicher.");
        case Failure::ForeignError:
            throw 42;
        }
    }
};

QString separated(const char* text) {
    const char32_t separator = DecimalSeparator();
    return QString::fromLatin1(text).replace(',', QString::fromUcs4(&separator, 1));
}

} // namespace

Q_DECLARE_METATYPE(FailingForm::Failure)

class AppTest : public QObject {
    Q_OBJECT

private slots:
    void startFailureShowsOneBoxAndNoWindow_data();
    void startFailureShowsOneBoxAndNoWindow();
    void overflowInTheWindow();
    void closingTheMainWindowTerminatesWithoutHidingIt();
    void terminationEndsAnOpenErrorBox();

private:
    CountingForm* form = nullptr;
};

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

    FailingForm* failed = reinterpret_cast<FailingForm*>(this); // anything but null
    bool ran = false;
    const auto boxes = boxesDuring([&] {
        StartGuarded([&] {
            Application->Initialize();
            Application->SetTitle("Ostavel");
            Application->CreateForm(failed);
            ran = true;
            Application->Run();
        });
    });

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString("Ostavel"));
    QCOMPARE(boxes[0].text, text);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY(boxes[0].onlyOk);
    QCOMPARE(failed, nullptr);
    QVERIFY(!ran);
    QCOMPARE(Application->MainForm(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->metaObject()->className()));
}

void AppTest::overflowInTheWindow() {
    Application->SetTitle("Ostavel");
    Application->CreateForm(form);
    QCOMPARE(Application->MainForm(), form);
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form));

    const auto clickBerechnen = [&] {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          form->btn_berechnen->geometry().center());
    };

    form->Anlagebetrag->SetFocus();
    QTest::keyClicks(form->Anlagebetrag, "1e300");
    // Longer than the box lets anyone type; the command writes it back.
    form->Anlagedauer->SetText(" 50000 ");
    form->Zinssatz->SetFocus();
    QTest::keyClicks(form->Zinssatz->Edit(), "90");
    QTest::keyClick(form->Zinsverrechnung, Qt::Key_M);
    QCOMPARE(form->Anlagebetrag->Text(), QString("1e300"));
    QCOMPARE(form->Zinssatz->Text(), QString("90"));
    QCOMPARE(form->Zinsverrechnung->Text(), QString("monatlich"));

    auto boxes = boxesDuring(clickBerechnen);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString("Ostavel"));
    QCOMPARE(boxes[0].text, QString("Gleitkommaüberlauf."));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY(boxes[0].onlyOk);
    QCOMPARE(form->Zinsertrag->Text(), QString("0"));
    QCOMPARE(form->EffZinssatz->Text(), QString("0"));
    QCOMPARE(form->beeps, 0);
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
    boxes = boxesDuring(clickBerechnen);
    QCOMPARE(boxes.size(), 0);
    QCOMPARE(form->Zinsertrag->Text(), separated("5,02"));
    QCOMPARE(form->EffZinssatz->Text(), separated("1,00"));
    QCOMPARE(form->beeps, 1);
}

void AppTest::closingTheMainWindowTerminatesWithoutHidingIt() {
    QVERIFY(form);
    QVERIFY(!Application->Terminated());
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
    QTimer::singleShot(100, [] { std::raise(SIGTERM); });
    QTimer::singleShot(5000, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            clickedAway = true;
            box->buttons().value(0)->click();
        }
    });
    Application->ShowException(ostavel::EOverflow(ostavel::OverflowMessage));
    QVERIFY(!clickedAway);
    QVERIFY(Application->Terminated());
}

int main(int argc, char** argv) {
    TApplication application;
    AppTest test;
    // Qt Test's own crash handler would take SIGTERM away from the program.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    arguments << "-nocrashhandler";
    return QTest::qExec(&test, arguments);
}

#include "AppTest.moc"
