// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxWatcher.h"
#include "QtTestMain.h"

#include "ui/Unit1.h"
#include "vcl/Application.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <tuple>

namespace {

void Type(QWidget* widget, const QString& keys) {
    for (QChar c : keys)
        QTest::keyClick(widget, c.toLatin1());
}

QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    // The typing field of an editable list stands for its list.
    if (focus && qobject_cast<TComboBox*>(focus->parentWidget()))
        focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
}

// Whether a box shows its text from the first character on: drawn as it is,
// its first character's columns look just as they do when the box holds that
// character alone.
bool ShowsFirstCharacter(QLineEdit* box) {
    const QString text = box->text();
    const int position = box->cursorPosition();
    const QImage shown = box->grab().toImage();
    box->setText(text.left(1));
    box->setCursorPosition(0);
    const QImage alone = box->grab().toImage();
    box->setText(text);
    box->setCursorPosition(position);
    box->grab(); // and as it was drawn before

    const QRect area = box->style()->subElementRect(QStyle::SE_LineEditContents, nullptr, box);
    const int end = area.left() + box->fontMetrics().horizontalAdvance(text.left(1)) + 1;
    bool inked = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < end && x < shown.width(); ++x) {
            if (shown.pixel(x, y) != alone.pixel(x, y))
                return false;
            inked = inked || alone.pixel(x, y) != alone.pixel(0, shown.height() / 2);
        }
    return inked; // the character was there to be seen
}

QStringList Names(QWidget* widget) {
    const QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(widget);
    const QAccessible::State state = seen->state();
    return {seen->text(QAccessible::Name), QString::number(seen->role()),
            state.readOnly ? "read-only" : "writable", state.editable ? "editable" : "fixed"};
}

} // namespace

class Form1Test : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startState();
    void roadOfOneCalculation();
    void refusedEntryWarns_data();
    void refusedEntryWarns();
    void refusedRunLeavesEarlierResults();
    void completionInTheLists_data();
    void completionInTheLists();
    void typingLimits_data();
    void typingLimits();
    void resultBoxesRefuseTypingAndHoldLongTexts();
    void programTextsShowFromTheirFirstCharacter();
    void resultsShowWholeOrMarkWhereTheyGoOn_data();
    void resultsShowWholeOrMarkWhereTheyGoOn();
    void contextMenuSpeaksGerman();
    void screenReaderNames();
    void screenReaderReadsValuesWhole();
    void tabOrderWraps();
    void enterRunsOnlyAFocusedButtonAndEscNothing();
    void closeButtonTerminatesOnly();
    void frameFollowsTheBottomRightCorner();
    void rateTextsFollowTheSeparator();

private:
    // Shows the window and waits until it is active, as at start.
    void ShowAndActivate();
    // Fills every entry with a valid text and chooses "monatlich".
    void FillValidEntries();
    // Clicks "Berechnen" and closes each warning box it opens with the given key.
    QList<SeenBox> CalculateAndCloseBoxes(int key);

    std::unique_ptr<TForm1> form;
};

void Form1Test::init() {
    form = std::make_unique<TForm1>(Application);
    ShowAndActivate();
}

void Form1Test::cleanup() {
    form.reset();
}

void Form1Test::ShowAndActivate() {
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void Form1Test::FillValidEntries() {
    form->Anlagebetrag->SetFocus();
    Type(form->Anlagebetrag, "500");
    form->Zinsverrechnung->setFocus();
    QTest::keyClick(form->Zinsverrechnung, 'm');
}

QList<SeenBox> Form1Test::CalculateAndCloseBoxes(int key) {
    return BoxesDuring([&] { QTest::mouseClick(form->btn_berechnen, Qt::LeftButton); },
                       {.CloseKey = key});
}

void Form1Test::startState() {
    QCOMPARE(form->windowTitle(), QString("Ostavel"));
    QCOMPARE(form->size(), QSize(297, 288));
    QCOMPARE(form->Anlagebetrag->Text(), QString("0"));
    QCOMPARE(form->Anlagedauer->Text(), QString("360"));
    QCOMPARE(form->Zinssatz->Text(), QString("1,00"));
    QCOMPARE(form->Zinsverrechnung->Text(), QString());
    QCOMPARE(form->EffZinssatz->Text(), QString("0"));
    QCOMPARE(form->Zinsertrag->Text(), QString("0"));
    QCOMPARE(form->Zinssatz->count(), 23);
    QCOMPARE(form->Zinssatz->itemText(0), QString("0,50"));
    QCOMPARE(form->Zinssatz->itemText(22), QString("6,00"));
    QCOMPARE(form->Anlagedauer->count(), 13);
    QCOMPARE(form->Anlagedauer->itemText(10), QString("1460"));
    QCOMPARE(form->Zinsverrechnung->Items(),
             (QStringList{"monatlich", "vierteljährlich", "halbjährlich", "jährlich"}));

    // Character heights in pixels, as designed.
    QCOMPARE(form->Label1->font().pixelSize(), 12);
    QCOMPARE(form->Zinssatz->font().pixelSize(), 12);
    QCOMPARE(form->btn_berechnen->font().pixelSize(), 11);
    QVERIFY(form->btn_berechnen->font().bold());
    QCOMPARE(form->Label8->font().pixelSize(), 11);
    QVERIFY(form->Label8->font().italic());
    QVERIFY(form->Label8->text().startsWith("Build 051029 "));
    QVERIFY(form->Image1->Hint().startsWith("Brelmark im Internet: "));
    QCOMPARE(form->Image1->Picture().size(), QSize(61, 11));

    // Each box is its caption's buddy, and named by it.
    const std::pair<QWidget*, TLabel*> named[] = {
        {form->Anlagebetrag, form->Label1}, {form->Anlagedauer, form->Label2},
        {form->Zinssatz, form->Label3},     {form->Zinsverrechnung, form->Label4},
        {form->EffZinssatz, form->Label5},  {form->Zinsertrag, form->Label6}};
    for (auto [box, caption] : named) {
        QCOMPARE(caption->buddy(), box);
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name),
                 caption->text());
    }

    // The focus is in the amount with "0" selected: typing replaces it.
    QCOMPARE(FocusName(), QString("Anlagebetrag"));
    QCOMPARE(form->Anlagebetrag->selectedText(), QString("0"));
    Type(form->Anlagebetrag, "500");
    QCOMPARE(form->Anlagebetrag->Text(), QString("500"));
}

void Form1Test::roadOfOneCalculation() {
    Type(form->Anlagebetrag, "500");
    form->Zinsverrechnung->setFocus();
    QTest::keyClick(form->Zinsverrechnung, 'm');
    QCOMPARE(form->Zinsverrechnung->Text(), QString("monatlich"));
    QTest::mouseClick(form->btn_berechnen, Qt::LeftButton);
    QCOMPARE(form->Zinsertrag->Text(), QString("5,02"));
    QCOMPARE(form->EffZinssatz->Text(), QString("1,00"));
    QCOMPARE(form->Anlagedauer->Text(), QString("360"));
    QVERIFY(!QApplication::activeModalWidget());
}

void Form1Test::refusedEntryWarns_data() {
    QTest::addColumn<QString>("entry"); // the entry given a refused text
    QTest::addColumn<QString>("text");  // that text; empty: the interval left unchosen
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("restored"); // the entry's text after the box
    QTest::addColumn<int>("key");          // the key that closes the box
    QTest::newRow("amount") << "Anlagebetrag"
                            << "0,99"
                            << "Anlage-Betrag ungültig!"
                            << "0" << int(Qt::Key_Return);
    QTest::newRow("duration") << "Anlagedauer"
                              << "0,9"
                              << "Anlage-Dauer ungültig!"
                              << "360" << int(Qt::Key_Escape);
    QTest::newRow("rate") << "Zinssatz"
                          << "90,01"
                          << "Zinssatz ungültig!"
                          << "1,00" << int(Qt::Key_Return);
    QTest::newRow("interval") << "Zinsverrechnung"
                              << ""
                              << "Bitte Zinsverrechnung auswählen!"
                              << "" << int(Qt::Key_Escape);
}

void Form1Test::refusedEntryWarns() {
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, restored);
    QFETCH(int, key);

    if (entry == "Zinsverrechnung")
        form->Anlagebetrag->SetText("500");
    else
        FillValidEntries();
    if (auto* edit = form->findChild<TEdit*>(entry))
        edit->SetText(text);
    else if (auto* box = form->findChild<TComboBox*>(entry); box && !text.isEmpty())
        box->SetText(text);

    const QList<SeenBox> boxes = CalculateAndCloseBoxes(key);
    QCOMPARE(boxes.size(), 1);
    const SeenBox& box = boxes[0];
    QCOMPARE(box.Caption, QString("Warnung"));
    QCOMPARE(box.Text, message);
    QCOMPARE(box.Icon, QMessageBox::Warning);
    QCOMPARE(box.Buttons, QStringList{"OK"});
    QVERIFY(!QApplication::activeModalWidget());

    QCOMPARE(form->Operations().GetText(entry == "Anlagebetrag"  ? ostavel::Control::Anlagebetrag
                                        : entry == "Anlagedauer" ? ostavel::Control::Anlagedauer
                                        : entry == "Zinssatz"    ? ostavel::Control::Zinssatz
                                                              : ostavel::Control::Zinsverrechnung),
             restored.toStdString());
    QTRY_COMPARE(FocusName(), entry);
    if (entry == "Anlagebetrag")
        QCOMPARE(form->Anlagebetrag->selectedText(), restored);
    QCOMPARE(form->Zinsertrag->Text(), QString("0"));
    QCOMPARE(form->EffZinssatz->Text(), QString("0"));
}

void Form1Test::refusedRunLeavesEarlierResults() {
    FillValidEntries();
    form->Zinssatz->SetText("3,00");
    QTest::mouseClick(form->btn_berechnen, Qt::LeftButton);
    const QString interest = form->Zinsertrag->Text();
    const QString yield = form->EffZinssatz->Text();
    QCOMPARE(interest, QString("15,21"));

    form->Anlagedauer->SetText("30,9"); // passes and is written back ...
    form->Zinssatz->SetText("0,001");   // ... before the rate is refused
    const QList<SeenBox> boxes = CalculateAndCloseBoxes(Qt::Key_Return);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].Text, QString("Zinssatz ungültig!"));
    QCOMPARE(form->Anlagedauer->Text(), QString("30"));
    QCOMPARE(form->Zinssatz->Text(), QString("1,00"));
    QCOMPARE(form->Zinsertrag->Text(), interest);
    QCOMPARE(form->EffZinssatz->Text(), yield);
}

void Form1Test::completionInTheLists_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("keys"); // typed over the whole text, then Tab
    QTest::addColumn<QString>("left");
    QTest::newRow("1 gives the first entry, 180") << "Anlagedauer"
                                                  << "1"
                                                  << "180";
    QTest::newRow("12 matches none") << "Anlagedauer"
                                     << "12"
                                     << "12";
    QTest::newRow("5 gives 540") << "Anlagedauer"
                                 << "5"
                                 << "540";
    QTest::newRow("0 matches none") << "Anlagedauer"
                                    << "0"
                                    << "0";
    QTest::newRow("2 gives 2,00") << "Zinssatz"
                                  << "2"
                                  << "2,00";
    QTest::newRow("2, keeps 2,00") << "Zinssatz"
                                   << "2,"
                                   << "2,00";
    QTest::newRow("2,5 gives 2,50") << "Zinssatz"
                                    << "2,5"
                                    << "2,50";
}

void Form1Test::completionInTheLists() {
    QFETCH(QString, list);
    QFETCH(QString, keys);
    QFETCH(QString, left);
    auto* box = form->findChild<TComboBox*>(list);
    box->SetFocus();
    Type(box, keys);
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->Text(), left);
    QVERIFY(!box->hasFocus());
}

void Form1Test::typingLimits_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("keys"); // typed over the whole text
    QTest::addColumn<QString>("left");
    QTest::newRow("amount: 7") << "Anlagebetrag"
                               << "12345678"
                               << "1234567";
    QTest::newRow("duration: 4") << "Anlagedauer"
                                 << "99999"
                                 << "9999";
    QTest::newRow("rate: 5") << "Zinssatz"
                             << "999999"
                             << "99999";
}

void Form1Test::typingLimits() {
    QFETCH(QString, entry);
    QFETCH(QString, keys);
    QFETCH(QString, left);
    QWidget* widget = form->findChild<QWidget*>(entry);
    if (auto* edit = qobject_cast<TEdit*>(widget))
        edit->SetFocus();
    else
        qobject_cast<TComboBox*>(widget)->SetFocus();
    Type(widget, keys);
    QCOMPARE(form->Operations().GetText(entry == "Anlagebetrag"  ? ostavel::Control::Anlagebetrag
                                        : entry == "Anlagedauer" ? ostavel::Control::Anlagedauer
                                                                 : ostavel::Control::Zinssatz),
             left.toStdString());
}

void Form1Test::resultBoxesRefuseTypingAndHoldLongTexts() {
    form->Operations().SetText(ostavel::Control::Zinsertrag, "123456,78");
    QCOMPARE(form->Zinsertrag->Text(), QString("123456,78")); // beyond any typing limit
    for (TEdit* box : {form->EffZinssatz, form->Zinsertrag}) {
        box->SetFocus();
        const QString before = box->Text();
        Type(box, "12");
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keySequence(box, QKeySequence::Cut);
        QTest::keySequence(box, QKeySequence::Paste);
        QCOMPARE(box->Text(), before);
        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(box->cursorPosition(), int(before.size()));
        QTest::keySequence(box, QKeySequence::SelectAll);
        QTest::keySequence(box, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), before);
    }
}

void Form1Test::programTextsShowFromTheirFirstCharacter() {
    // Worked row 11: nine characters of interest, five of written-back days,
    // each wider than its box.
    form->Anlagebetrag->SetFocus();
    Type(form->Anlagebetrag, "200");
    QCOMPARE(form->Anlagebetrag->cursorPosition(), 3); // typed text as typed
    form->Anlagedauer->SetFocus();
    Type(form->Anlagedauer, "5e4");
    QCOMPARE(form->Anlagedauer->Text(), QString("5e4"));
    form->Zinssatz->SetFocus();
    Type(form->Zinssatz, "5");
    QTest::keyClick(form->Zinssatz, Qt::Key_Delete);
    QCOMPARE(form->Zinssatz->Text(), QString("5"));
    form->Zinsverrechnung->setFocus();
    QTest::keyClick(form->Zinsverrechnung, 'h');
    QTest::mouseClick(form->btn_berechnen, Qt::LeftButton);
    QCOMPARE(form->Zinsertrag->Text(), QString("190304,08"));
    QCOMPARE(form->Anlagedauer->Text(), QString("50000"));

    for (QLineEdit* box : {static_cast<QLineEdit*>(form->Zinsertrag), form->Anlagedauer->lineEdit(),
                           static_cast<QLineEdit*>(form->EffZinssatz)}) {
        const QString text = box->text();
        QCOMPARE(box->cursorPosition(), 0);
        QVERIFY2(ShowsFirstCharacter(box), qPrintable(text));
        // The whole text is reachable with the caret keys; at its end the
        // days' field (57 px wide) scrolls, so the check above has something
        // to find there.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(box->cursorPosition(), int(text.size()));
        if (box == form->Anlagedauer->lineEdit())
            QVERIFY2(!ShowsFirstCharacter(box), qPrintable(text));
        QTest::keyClick(box, Qt::Key_Home);
        QVERIFY(ShowsFirstCharacter(box));
        QCOMPARE(box->text(), text);
    }

    // Restored defaults start at their first character as well.
    form->Operations().SetText(ostavel::Control::Anlagedauer, "360");
    QCOMPARE(form->Anlagedauer->lineEdit()->cursorPosition(), 0);
    form->Operations().SetText(ostavel::Control::Zinssatz, "1,00");
    QCOMPARE(form->Zinssatz->lineEdit()->cursorPosition(), 0);
}

void Form1Test::resultsShowWholeOrMarkWhereTheyGoOn_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("interest");
    QTest::addColumn<bool>("whole");
    // Ten years of a quarter of a million: nine characters, once cut to
    // "122708,1".
    QTest::newRow("250000, 3600 days, 4 %") << "250000" << "3600" << "4,00" << "122708,17" << true;
    // Ten digits before the comma, the widest an interest below 10^10 gets
    // (all digits are equally wide).
    QTest::newRow("9999999, 2700 days, 90 %")
        << "9999999" << "2700" << "90" << "6700605976,22" << true;
    QTest::newRow("1E300, 5000 days, 90 %")
        << "1E300" << "5000" << "90" << "1,71787609669106E305" << false;
}

void Form1Test::resultsShowWholeOrMarkWhereTheyGoOn() {
    QFETCH(QString, amount);
    QFETCH(QString, days);
    QFETCH(QString, rate);
    QFETCH(QString, interest);
    QFETCH(bool, whole);
    form->Anlagebetrag->SetText(amount);
    form->Anlagedauer->SetText(days);
    form->Zinssatz->SetText(rate);
    form->Zinsverrechnung->SetText("monatlich");
    form->btn_berechnen->setFocus();
    QTest::keyClick(form->btn_berechnen, Qt::Key_Space);
    QCOMPARE(form->Zinsertrag->Text(), interest);

    // Whole: the box looks the same whether its caret stands at the start or
    // the end of the text, as nothing of it is hidden to scroll to.
    const auto shownWhole = [](TEdit* box) {
        box->setCursorPosition(0);
        const QImage start = box->grab().toImage();
        box->setCursorPosition(int(box->text().size()));
        const QImage end = box->grab().toImage();
        box->setCursorPosition(0);
        box->grab(); // and as it shows from the start
        return start == end;
    };
    QVERIFY2(shownWhole(form->EffZinssatz), qPrintable(form->EffZinssatz->Text()));
    QCOMPARE(shownWhole(form->Zinsertrag), whole);
    QCOMPARE(form->Zinsertrag->GoesOnRight(), !whole);
    QCOMPARE(form->Zinsertrag->toolTip(), whole ? QString() : interest);
    if (whole)
        return;

    // Cut: the start shows as a plain box shows it, and a mark stands at the
    // right edge instead of the hidden rest.
    QLineEdit plain(form.get());
    plain.setFont(form->Zinsertrag->font());
    plain.setGeometry(form->Zinsertrag->geometry());
    plain.setReadOnly(true);
    plain.setText(interest);
    plain.setCursorPosition(0);
    const QImage marked = form->Zinsertrag->grab().toImage();
    const QImage unmarked = plain.grab().toImage();
    QCOMPARE(marked.size(), unmarked.size());
    const int half = marked.width() / 2;
    QCOMPARE(marked.copy(0, 0, half, marked.height()), unmarked.copy(0, 0, half, marked.height()));
    const int strip = form->Zinsertrag->fontMetrics().horizontalAdvance(QStringLiteral("\u2026"));
    const QRect edge(marked.width() - 3 - strip, 0, strip, marked.height());
    QVERIFY(marked.copy(edge) != unmarked.copy(edge));
    QCOMPARE(form->Zinsertrag->Text(), interest); // the mark is drawn, not written

    // From the keyboard: the whole text as a hint, and copied whole.
    // (The key's release goes where the focus went, as with a keyboard.)
    form->EffZinssatz->setFocus();
    QTest::keyPress(form->EffZinssatz, Qt::Key_Tab);
    QCOMPARE(FocusName(), QString("Zinsertrag"));
    QTest::keyRelease(form->Zinsertrag, Qt::Key_Tab);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), interest);
    QTest::keySequence(form->Zinsertrag, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), interest);
    // Selected whole, it still shows its start, not its last digits (which
    // read as another number), and its mark on the right.
    QCOMPARE(form->Zinsertrag->selectedText(), interest);
    QCOMPARE(form->Zinsertrag->cursorPosition(), 0);
    QVERIFY(form->Zinsertrag->GoesOnRight() && !form->Zinsertrag->GoesOnLeft());
    // Scrolled to its end, the mark stands on the left, where the start
    // is hidden (a line edit scrolls as it is drawn).
    QTest::keyClick(form->Zinsertrag, Qt::Key_End);
    plain.setCursorPosition(int(interest.size()));
    const QImage scrolled = form->Zinsertrag->grab().toImage();
    const QImage plainScrolled = plain.grab().toImage();
    QVERIFY(form->Zinsertrag->GoesOnLeft() && !form->Zinsertrag->GoesOnRight());
    const QRect start(3, 3, strip, scrolled.height() - 6); // inside the focus frame
    QVERIFY(scrolled.copy(start) != plainScrolled.copy(start));
    // Left, it shows its start again.
    QTest::keyClick(form->Zinsertrag, Qt::Key_Tab);
    QTRY_VERIFY(!QToolTip::isVisible());
    QVERIFY(ShowsFirstCharacter(form->Zinsertrag));
    form->Zinsertrag->grab();
    QVERIFY(form->Zinsertrag->GoesOnRight() && !form->Zinsertrag->GoesOnLeft());
}

void Form1Test::contextMenuSpeaksGerman() {
    for (QLineEdit* box : {static_cast<QLineEdit*>(form->Anlagebetrag), form->Zinssatz->lineEdit(),
                           static_cast<QLineEdit*>(form->Zinsertrag)}) {
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                                  box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box, &request);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList entries;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                entries << action->text().section(QLatin1Char('\t'), 0, 0);
        menu->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        if (box->isReadOnly()) // a result box offers the plan of its result too
            QCOMPARE(entries,
                     (QStringList{"&Kopieren", "Alles auswählen", "Zinsverlauf anzeigen …"}));
        else
            QCOMPARE(entries,
                     (QStringList{"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren",
                                  "Einf&ügen", "Löschen", "Alles auswählen"}));
    }
}

void Form1Test::screenReaderNames() {
    // What a screen reader is told: each entry, list and result box by its
    // caption, the typing fields of the editable lists too (they hold the
    // focus, and Qt names an editable list by its text), the buttons by their
    // captions, the result boxes read-only.
    const QString text = QString::number(QAccessible::EditableText);
    const QString list = QString::number(QAccessible::ComboBox);
    const QString button = QString::number(QAccessible::Button);
    const QString editable = "editable";
    const QString fixed = "fixed";
    QCOMPARE(Names(form->Anlagebetrag),
             (QStringList{"Anlage-Betrag in EUR:", text, "writable", editable}));
    QCOMPARE(Names(form->Anlagedauer->lineEdit()),
             (QStringList{"Anlage-Dauer in Tagen:", text, "writable", editable}));
    QCOMPARE(Names(form->Zinssatz->lineEdit()),
             (QStringList{"Zinssatz pro Jahr in Prozent:", text, "writable", editable}));
    QCOMPARE(Names(form->EffZinssatz),
             (QStringList{"Rendite in Prozent:", text, "read-only", fixed}));
    QCOMPARE(Names(form->Zinsertrag),
             (QStringList{"Zinsertrag in EUR:", text, "read-only", fixed}));
    QCOMPARE(Names(form->btn_berechnen), (QStringList{"Berechnen", button, "writable", fixed}));
    QCOMPARE(Names(form->btn_ende), (QStringList{"schliessen", button, "writable", fixed}));

    // A list is named by its caption whatever it shows; what it shows is its value.
    form->Zinsverrechnung->SetText("vierteljährlich");
    form->Anlagedauer->SetText("720");
    const std::tuple<TComboBox*, QString, QString> lists[] = {
        {form->Anlagedauer, "Anlage-Dauer in Tagen:", "720"},
        {form->Zinssatz, "Zinssatz pro Jahr in Prozent:", "1,00"},
        {form->Zinsverrechnung, "Zinsverrechnung:", "vierteljährlich"}};
    for (const auto& [box, caption, value] : lists) {
        QCOMPARE(Names(box)[0], caption);
        QCOMPARE(Names(box)[1], list);
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), value);
        // The typing field holds the value as its text.
        if (QLineEdit* field = box->lineEdit()) {
            QAccessibleTextInterface* shown =
                QAccessible::queryAccessibleInterface(field)->textInterface();
            QVERIFY(shown);
            QCOMPARE(shown->text(0, shown->characterCount()), value);
        }
    }

    // Captions and boxes point at each other.
    const QAccessibleInterface* amount = QAccessible::queryAccessibleInterface(form->Anlagebetrag);
    const auto labels = amount->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->object(), form->Label1);
    const auto labelled =
        QAccessible::queryAccessibleInterface(form->Label4)->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first->object(), form->Zinsverrechnung);

    // The window is a frame; the logo an image described by its hint; the
    // frames are not shown to a screen reader, and nothing else is unnamed.
    const QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QString("Ostavel"));
    const QAccessibleInterface* logo = QAccessible::queryAccessibleInterface(form->Image1);
    QCOMPARE(logo->role(), QAccessible::Graphic);
    QCOMPARE(logo->text(QAccessible::Description), form->Image1->Hint());
    QStringList children;
    for (int i = 0; i < window->childCount(); ++i) {
        const QAccessibleInterface* child = window->child(i);
        QVERIFY2(!child->text(QAccessible::Name).isEmpty(),
                 qPrintable(child->object()->objectName() + " has no name"));
        children << child->object()->objectName();
        QCOMPARE(window->indexOfChild(child), i);
    }
    QVERIFY(!children.contains("Bevel1") && !children.contains("Bevel2"));
    QCOMPARE(children.size(), 16);

    // Only the control that holds the focus says so, not the typing field
    // whose focus its list takes.
    form->Anlagedauer->SetFocus();
    QVERIFY(QAccessible::queryAccessibleInterface(form->Anlagedauer)->state().focused);
    QVERIFY(!QAccessible::queryAccessibleInterface(form->Anlagedauer->lineEdit())->state().focused);
}

void Form1Test::screenReaderReadsValuesWhole() {
    // The list without a typing field has its chosen entry as its text.
    form->Zinsverrechnung->SetText("vierteljährlich");
    QAccessibleTextInterface* chosen =
        QAccessible::queryAccessibleInterface(form->Zinsverrechnung)->textInterface();
    QVERIFY(chosen);
    QCOMPARE(chosen->text(0, chosen->characterCount()), QString("vierteljährlich"));

    // A box's text is one run from its first character to its last, so a
    // reader that reads by runs reads it whole ("1,00", not "1,0").
    form->EffZinssatz->SetText("1,00");
    for (QWidget* box : std::initializer_list<QWidget*>{
             form->EffZinssatz, form->Anlagedauer->lineEdit(), form->Zinsverrechnung}) {
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
        const int count = text->characterCount();
        QVERIFY(count > 1);
        for (int offset : {0, count - 1}) {
            int start = -1, end = -1;
            text->attributes(offset, &start, &end);
            QCOMPARE(std::pair(start, end), std::pair(0, count));
        }
    }
}

void Form1Test::tabOrderWraps() {
    const QStringList order{"Anlagebetrag",  "Anlagedauer", "Zinssatz",   "Zinsverrechnung",
                            "btn_berechnen", "EffZinssatz", "Zinsertrag", "btn_ende"};
    QStringList forward{FocusName()};
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << FocusName();
    }
    QCOMPARE(forward, order + QStringList{order.first()});

    QStringList backward{FocusName()};
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << FocusName();
    }
    QStringList reversed(order.rbegin(), order.rend());
    QCOMPARE(backward, QStringList{order.first()} + reversed);
}

void Form1Test::enterRunsOnlyAFocusedButtonAndEscNothing() {
    FillValidEntries();
    for (QWidget* w : std::initializer_list<QWidget*>{
             form->Anlagebetrag, form->Anlagedauer, form->Zinssatz, form->Zinsverrechnung,
             form->EffZinssatz, form->Zinsertrag, form->btn_berechnen, form->btn_ende}) {
        w->setFocus();
        if (w != form->btn_berechnen && w != form->btn_ende) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(form->Zinsertrag->Text(), QString("0"));
    QCOMPARE(form->Anlagedauer->Text(), QString("360"));
    QVERIFY(!Application->Terminated());

    form->btn_berechnen->setFocus();
    QTest::keyClick(form->btn_berechnen, Qt::Key_Return);
    QCOMPARE(form->Zinsertrag->Text(), QString("5,02"));
    form->Zinsertrag->SetText("0");
    QTest::keyClick(form->btn_berechnen, Qt::Key_Space);
    QCOMPARE(form->Zinsertrag->Text(), QString("5,02"));
}

void Form1Test::closeButtonTerminatesOnly() {
    form->btn_ende->setFocus();
    QTest::keyClick(form->btn_ende, Qt::Key_Return);
    QVERIFY(form->isVisible()); // the window is not closed or hidden by the handler
    QVERIFY(!Application->Terminated());
    Application->HandleMessage(); // the quit message is taken ...
    QVERIFY(Application->Terminated());
}

void Form1Test::frameFollowsTheBottomRightCorner() {
    const QRect bevel2 = form->Bevel2->geometry();
    const QRect button = form->btn_ende->geometry();
    const QRect result = form->Zinsertrag->geometry();
    QCOMPARE(form->Bevel1->geometry(), QRect(8, 175, 281, 74));

    form->resize(397, 388);
    QTRY_COMPARE(form->size(), QSize(397, 388));
    QCOMPARE(form->Bevel1->geometry(), QRect(108, 275, 281, 74));
    QCOMPARE(form->Bevel2->geometry(), bevel2);
    QCOMPARE(form->btn_ende->geometry(), button);
    QCOMPARE(form->Zinsertrag->geometry(), result);

    form->resize(200, 150); // smaller than the content: clipped, no scroll bars
    QTRY_COMPARE(form->size(), QSize(200, 150));
    QCOMPARE(form->Bevel1->geometry(), QRect(-89, 37, 281, 74));
    form->resize(297, 288);
    QTRY_COMPARE(form->Bevel1->geometry(), QRect(8, 175, 281, 74));
}

void Form1Test::rateTextsFollowTheSeparator() {
    form->Zinssatz->SetFocus();
    Type(form->Zinssatz, "4,1"); // typed texts stay as typed
    QCOMPARE(form->Zinssatz->Text(), QString("4,1"));

    QLocale::setDefault(QLocale::c());
    QEvent announcement(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &announcement);
    QCOMPARE(form->Zinssatz->Text(), QString("4,1"));
    QCOMPARE(form->Zinssatz->count(), 23);
    QCOMPARE(form->Zinssatz->itemText(0), QString("0.50"));
    QCOMPARE(form->Zinssatz->itemText(22), QString("6.00"));

    // A new window written under '.' starts with "1.00", which the command accepts.
    TForm1 second(Application);
    QCOMPARE(second.Zinssatz->Text(), QString("1.00"));
    second.Anlagebetrag->SetText("500");
    second.Zinsverrechnung->SetText("monatlich");
    second.btn_berechnen->Click();
    QCOMPARE(second.Zinsertrag->Text(), QString("5.02"));
    second.Zinssatz->SetFocus();
    Type(second.Zinssatz, "2.5");
    QCOMPARE(second.Zinssatz->Text(), QString("2.50"));

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication::sendEvent(qApp, &announcement);
    QCOMPARE(form->Zinssatz->itemText(0), QString("0,50"));
    QCOMPARE(form->Zinssatz->Text(), QString("4,1"));
}

OSTAVEL_QT_TEST(Form1Test, TestApplication::Program)
#include "Form1Test.moc"
