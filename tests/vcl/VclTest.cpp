// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxWatcher.h"
#include "QtTestMain.h"

#include "vcl/Application.h"
#include "vcl/Bevel.h"
#include "vcl/BitBtn.h"
#include "vcl/ComboBox.h"
#include "vcl/Dialogs.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/FormatSettings.h"
#include "vcl/Graphics.h"
#include "vcl/Image.h"
#include "vcl/Placement.h"
#include "vcl/QtTexts.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTranslator>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// Types the keys of a text, one key press each; '\b' stands for Backspace.
void Type(QWidget* widget, const QString& keys) {
    // toLatin1 gives 0 for a character outside Latin-1, so the texts passed in must keep to that
    // set.
    for (QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(widget, Qt::Key_Backspace);
        else
            QTest::keyClick(widget, c.toLatin1());
    }
}

// The order matters to the completion tests: "1" must find 180, the first entry that begins with
// it, and not 1080 or 1800.
const QStringList Durations{"30",  "60",  "90",   "180",  "270",  "360", "450",
                            "540", "720", "1080", "1460", "1800", "3600"};

// A form of its own for controls under test, shown and active.
class Host : public TForm {
public:
    Host() : TForm(nullptr) {
        resize(300, 200);
        show();
        activateWindow();
        // A constructor cannot end the test that calls it, so it only warns. Tests that type or
        // look at the focus rely on the window being active.
        if (!QTest::qWaitForWindowActive(this))
            qWarning("the test window did not become active");
    }
};

} // namespace

// Qt Test runs the slots in the order declared here, and the last two depend on it:
// createFormSetsReferenceFirstAndClearsItOnFailure needs an application without a main form and
// leaves ProbeReference for terminateEndsTheLoopAfterTheQuitMessage, which leaves the application
// terminated and so has to stay last. A slot ending in _data fills the table of rows for the slot
// of the same name.
class VclTest : public QObject {
    Q_OBJECT
private slots:
    void editLimitsTypingNotProgramText();
    void editPasteIsCutToTheLimit();
    void readOnlyEditRefusesTypingButSelectsAndCopies();
    void dropDownCompletes_data();
    void dropDownCompletes();
    void dropDownEnterInsertsNothing();
    void dropDownListSearchesAndNeverUnchooses();
    void listFieldsEndAtTheirButton_data();
    void listFieldsEndAtTheirButton();
    void bitBtnClicksOnSpaceOrEnterOnlyWhenFocused();
    void bevelFrameIsShadowThenHighlight();
    void bevelLinesStayOneDevicePixelAtAnyScale_data();
    void bevelLinesStayOneDevicePixelAtAnyScale();
    void imageDrawsAtTopLeftAndHintsAfterRest();
    void imagePixelsStayWholeAtAnyScale_data();
    void imagePixelsStayWholeAtAnyScale();
    void anchorsAsWritten_data();
    void anchorsAsWritten();
    void picturesReadAsQtReadsThem_data();
    void picturesReadAsQtReadsThem();
    void brokenPicturesReadAsNone_data();
    void brokenPicturesReadAsNone();
    void warningBox();
    void errorBoxLooksAndBlocks();
    void germanQtTexts();
    void missingOrBrokenQtTextsAreNoError();
    void centringFormula_data();
    void centringFormula();
    void decimalSeparatorFollowsLocaleChange();
    void createFormSetsReferenceFirstAndClearsItOnFailure();
    void terminateEndsTheLoopAfterTheQuitMessage();
};

void VclTest::editLimitsTypingNotProgramText() {
    Host host;
    TEdit edit(&host);
    edit.SetMaxLength(7);
    edit.show();
    edit.setFocus();
    // Eight keys against a limit of 7: the last one is refused.
    Type(&edit, "12345678");
    QCOMPARE(edit.Text(), QString("1234567"));

    edit.SetText("123456789"); // the program's text is held whole
    QCOMPARE(edit.Text(), QString("123456789"));
    // Puts the caret at the end with nothing selected, since a selection would make room for the
    // next key. With 9 characters against a limit of 7 the "0" must be refused.
    edit.end(false);
    Type(&edit, "0");
    QCOMPARE(edit.Text(), QString("123456789"));
    Type(&edit, "\b\b\b"); // shrinking is allowed
    QCOMPARE(edit.Text(), QString("123456"));
    // Three Backspaces have left 6 characters, one below the limit: "a" is the seventh and goes
    // in, "b" is refused.
    Type(&edit, "ab");
    QCOMPARE(edit.Text(), QString("123456a"));

    edit.selectAll(); // a selection makes room
    Type(&edit, "9");
    QCOMPARE(edit.Text(), QString("9"));
}

void VclTest::editPasteIsCutToTheLimit() {
    Host host;
    TEdit edit(&host);
    edit.SetMaxLength(4);
    edit.show();
    edit.setFocus();
    edit.SetText("12");
    edit.end(false);
    // Two of the four places are taken, so of the five characters pasted only "34" fits. A paste
    // that is too long is shortened, not refused.
    QGuiApplication::clipboard()->setText("34567");
    QTest::keySequence(&edit, QKeySequence::Paste);
    QCOMPARE(edit.Text(), QString("1234"));
}

void VclTest::readOnlyEditRefusesTypingButSelectsAndCopies() {
    Host host;
    TEdit edit(&host);
    edit.setReadOnly(true);
    edit.SetText("123456,78");
    edit.show();
    // The field is the only control in the host, so a single Tab has to land on it.
    QTest::keyClick(&host, Qt::Key_Tab); // it takes the focus from the keyboard
    QVERIFY(edit.hasFocus());
    Type(&edit, "5\b");
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.Text(), QString("123456,78"));

    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_End); // the caret reaches all nine characters
    QCOMPARE(edit.cursorPosition(), 9);
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(edit.selectedText(), QString("78"));
    // Emptied first, so that the "78" found afterwards can only come from this copy and not from
    // an earlier use of the clipboard.
    QGuiApplication::clipboard()->clear();
    QTest::keySequence(&edit, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("78"));
}

void VclTest::dropDownCompletes_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys"); // typed with the whole start text selected
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");

    // Three entries begin with "2", so the rate rows show how each further key narrows the choice:
    // "2" and "2," stop at 2,00, while "2,5" passes over 2,00 and 2,25.
    const QStringList rates{"0,50", "0,75", "1,00", "1,25", "2,00", "2,25", "2,50", "6,00"};
    QTest::newRow("first entry in list order") << Durations << 4 << "360"
                                               << "1"
                                               << "180"
                                               << "80";
    // "1" first completes to "180" with "80" selected; "2" then replaces the selection and leaves
    // "12". No entry begins so, and the earlier completion must not linger.
    QTest::newRow("no entry: typed as usual") << Durations << 4 << "360"
                                              << "12"
                                              << "12"
                                              << "";
    QTest::newRow("5") << Durations << 4 << "360"
                       << "5"
                       << "540"
                       << "40";
    // Many entries contain a 0, but only the beginning of an entry counts.
    QTest::newRow("0 matches nothing") << Durations << 4 << "360"
                                       << "0"
                                       << "0"
                                       << "";
    QTest::newRow("rate 2") << rates << 5 << "1,00"
                            << "2"
                            << "2,00"
                            << ",00";
    // The comma replaces the selected ",00" of the first completion, and the text "2," completes
    // again, this time with just "00" selected.
    QTest::newRow("rate 2,") << rates << 5 << "1,00"
                             << "2,"
                             << "2,00"
                             << "00";
    QTest::newRow("rate 2,5") << rates << 5 << "1,00"
                              << "2,5"
                              << "2,50"
                              << "0";
    // Backspace deletes the selected "80" and leaves "1". If it completed as well, the "80" would
    // come straight back and the user could never delete it.
    QTest::newRow("backspace never completes") << Durations << 4 << "360"
                                               << "1\b"
                                               << "1"
                                               << "";
    // The first Backspace takes the completion away, the second the "1". The "3" then finds 30,
    // which stands before 360 in the list.
    QTest::newRow("backspace then typing completes again") << Durations << 4 << "360"
                                                           << "1\b\b3"
                                                           << "30"
                                                           << "0";
    // "j" finds "Jahr" and adds "ahr"; "A" replaces that and is followed by "hr". Only the part
    // not typed is taken from the entry, so the result "jAhr" equals no entry letter for letter.
    QTest::newRow("letter case ignored, typed case kept")
        << QStringList{"monatlich", "Jahr"} << 9 << ""
        << "jA"
        << "jAhr"
        << "hr";
    QTest::newRow("limit stops typing without a match") << Durations << 4 << "360"
                                                        << "99999"
                                                        << "9999"
                                                        << "";
}

void VclTest::dropDownCompletes() {
    QFETCH(QStringList, entries);
    QFETCH(int, limit);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, selected);

    Host host;
    TComboBox box(&host);
    box.SetMaxLength(limit);
    box.SetItems(entries);
    box.SetText(start);
    box.show();
    // No row selects the start text itself: taking the focus has to do so. Otherwise the first key
    // would be added to "360" instead of replacing it.
    box.SetFocus();
    Type(&box, keys);
    QCOMPARE(box.Text(), shown);
    QCOMPARE(box.lineEdit()->selectedText(), selected);
    // Completing and typing must leave the list itself as it was.
    QCOMPARE(box.Items(), entries);
}

// An editable QComboBox by default adds the typed text to its list on Return, which must not
// happen here. Key_Return is the main key and Key_Enter the one on the keypad, so both are
// pressed.
void VclTest::dropDownEnterInsertsNothing() {
    Host host;
    TComboBox box(&host);
    box.SetMaxLength(4);
    box.SetItems(Durations);
    box.SetText("360");
    box.show();
    box.SetFocus();
    Type(&box, "77");
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Enter);
    QCOMPARE(box.Text(), QString("77"));
    QCOMPARE(box.Items(), Durations);
    // Nothing above sets the count: 8 is the control's own default, fewer than the 13 entries and
    // not QComboBox's 10.
    QCOMPARE(box.DropDownCount(), 8);
}

void VclTest::dropDownListSearchesAndNeverUnchooses() {
    Host host;
    TComboBox box(&host);
    box.SetStyle(TComboBox::csDropDownList);
    box.SetItems({"monatlich", "vierteljährlich", "halbjährlich", "jährlich"});
    box.show();
    box.setFocus();
    // In this style there is no typing field, so keys choose among the entries instead of editing
    // a text.
    QVERIFY(!box.lineEdit());
    QCOMPARE(box.Text(), QString()); // no entry chosen

    QTest::keyClick(&box, 'v');
    QCOMPARE(box.Text(), QString("vierteljährlich"));
    // The two keys count as one search text, "vh". If "h" were taken alone it would find
    // "halbjährlich", and the choice would move.
    QTest::keyClick(&box, 'h'); // "vh" within the pause: no entry, the choice stays
    QCOMPARE(box.Text(), QString("vierteljährlich"));
    // The extra 100 ms make sure that the pause has run out before the next key, which then starts
    // a new search text.
    QTest::qWait(TComboBox::IncrementalSearchPause + 100);
    QTest::keyClick(&box, 'H'); // afresh after the pause, any letter case
    QCOMPARE(box.Text(), QString("halbjährlich"));

    // Home goes to the first entry; Up and Page Up have nowhere further to go, and Delete and
    // Backspace must not clear the choice, so the first entry is still chosen at the end.
    for (Qt::Key key :
         {Qt::Key_Home, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Delete, Qt::Key_Backspace})
        QTest::keyClick(&box, key);
    QCOMPARE(box.Text(), QString("monatlich"));
    QTest::keyClick(&box, Qt::Key_End);
    // Already on the last entry, so Down must neither wrap round to the first nor leave the list
    // without a choice.
    QTest::keyClick(&box, Qt::Key_Down);
    QCOMPARE(box.Text(), QString("jährlich"));
}

void VclTest::listFieldsEndAtTheirButton_data() {
    QTest::addColumn<TComboBox::TComboBoxStyle>("style");
    QTest::newRow("csDropDown") << TComboBox::csDropDown;
    QTest::newRow("csDropDownList") << TComboBox::csDropDownList;
}

void VclTest::listFieldsEndAtTheirButton() {
    // Lists of the window's size and font: the field, in the window colour,
    // ends where the drop button begins, and the longest day count written
    // back, "50000", fits whole into the typing field.
    QFETCH(TComboBox::TComboBoxStyle, style);
    Host host;
    TComboBox list(&host);
    list.SetStyle(style);
    QFont font(QStringLiteral("Arial"));
    // A size in pixels, not points, so that the width of the text does not depend on the screen's
    // resolution.
    font.setPixelSize(12);
    list.setFont(font);
    list.SetItems({"50000", "x"});
    list.setGeometry(184, 48, 57, 23);
    // The list without a typing field shows a short entry, clear of the spot
    // that is looked at.
    list.SetText(list.isEditable() ? "50000" : "x");
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    QStyleOptionComboBox option;
    option.initFrom(&list);
    // initFrom copies only what every widget has, such as its rectangle and state. Whether the
    // list is editable must be added by hand, because a style may place the button differently for
    // the two kinds.
    option.editable = list.isEditable();
    const QRect button =
        list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &list);
    const QImage shown = list.grab().toImage();
    const QRgb window = list.palette().color(QPalette::Base).rgb();
    // Just left of the button, half way down: the field's colour.
    QCOMPARE(shown.pixel(button.left() - 2, list.height() / 2), window);
    // Null for the list without a typing field, which therefore passes with the colour check
    // alone.
    if (TEdit* field = list.Edit()) {
        QVERIFY2(field->geometry().right() < button.left(),
                 qPrintable(QString("field ends at %1, button begins at %2")
                                .arg(field->geometry().right())
                                .arg(button.left())));
        // QLineEdit keeps 2 pixels free on each side of its text.
        const QMargins margins = field->textMargins();
        // The room is what remains of the field's width after its own text margins and the 2
        // pixels on the left and right; the advance of "50000" in the field's font has to fit into
        // it.
        const int room = field->width() - margins.left() - margins.right() - 2 * 2;
        const int needed = field->fontMetrics().horizontalAdvance(QStringLiteral("50000"));
        QVERIFY2(needed <= room,
                 qPrintable(
                     QString("\"50000\" needs %1 pixels, the field has %2").arg(needed).arg(room)));
    }
}

void VclTest::bitBtnClicksOnSpaceOrEnterOnlyWhenFocused() {
    Host host;
    TEdit edit(&host);
    TBitBtn button(&host);
    button.setText("Berechnen");
    edit.show();
    button.show();
    QSignalSpy clicks(&button, &TBitBtn::OnClick);

    // A dialog's default button would be clicked by Return or Enter in another field. This one
    // must not be, so the count stays 0 while the edit has the focus.
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Enter);
    QTest::keyClick(&host, Qt::Key_Escape);
    QCOMPARE(clicks.count(), 0);

    // With the focus on the button, Return, Enter and Space make one click each and Escape none,
    // hence 3.
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Return);
    QTest::keyClick(&button, Qt::Key_Enter);
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::keyClick(&button, Qt::Key_Escape);
    QCOMPARE(clicks.count(), 3);
    // The signal's first argument is the sender. Both sides are compared as TObject pointers,
    // since the signal carries that type.
    QCOMPARE(clicks.at(0).at(0).value<TObject*>(), static_cast<TObject*>(&button));
    QVERIFY(!button.isDefault() && !button.autoDefault());
}

void VclTest::bevelFrameIsShadowThenHighlight() {
    Host host;
    TBevel bevel(&host);
    bevel.SetShape(TBevel::bsFrame);
    // 12 x 8 pixels: each rectangle is one pixel less in width and height than the control, 11 x
    // 7, and the highlight is moved by one pixel to the right and down.
    bevel.setGeometry(10, 10, 12, 8);
    bevel.show();
    const QImage image = bevel.grab().toImage();
    const QRgb shadow = bevel.palette().color(QPalette::Dark).rgb();
    const QRgb highlight = bevel.palette().color(QPalette::Light).rgb();
    // If the palette gave both lines the same colour, the checks below could not tell them apart.
    QVERIFY(shadow != highlight);
    // Shadow rectangle: columns 0..10, rows 0..6; highlight: columns 1..11, rows 1..7.
    for (QPoint p : {QPoint(0, 0), QPoint(10, 0), QPoint(0, 6), QPoint(5, 0), QPoint(0, 3)})
        QCOMPARE(image.pixel(p), shadow);
    // The last three points are the highlight's top and left lines, which run just inside the
    // shadow's.
    for (QPoint p : {QPoint(11, 1), QPoint(11, 7), QPoint(1, 7), QPoint(5, 7), QPoint(11, 4),
                     QPoint(1, 1), QPoint(5, 1), QPoint(1, 3)})
        QCOMPARE(image.pixel(p), highlight);
    // The shadow's right and bottom lines lie under the highlight's inner side.
    QCOMPARE(image.pixel(10, 3), shadow);
    QCOMPARE(image.pixel(5, 6), shadow);
    // Column 11 lies outside the shadow and row 0 outside the highlight, so the corner (11, 0)
    // belongs to neither and keeps the background, as does the inside of the frame at (5, 3).
    QVERIFY(image.pixel(11, 0) != shadow && image.pixel(11, 0) != highlight);
    QVERIFY(image.pixel(5, 3) != shadow && image.pixel(5, 3) != highlight);
    QVERIFY(bevel.testAttribute(Qt::WA_TransparentForMouseEvents));
}

void VclTest::bevelLinesStayOneDevicePixelAtAnyScale_data() {
    QTest::addColumn<qreal>("scale");
    for (qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0})
        QTest::newRow(qPrintable(QString::number(scale))) << scale;
}

void VclTest::bevelLinesStayOneDevicePixelAtAnyScale() {
    QFETCH(qreal, scale);
    // The window's two frames: they share the dividing line at row 175.
    Host host;
    host.resize(297, 288);
    TBevel lower(&host);
    lower.SetShape(TBevel::bsFrame);
    lower.setGeometry(8, 175, 281, 74);
    TBevel upper(&host);
    upper.SetShape(TBevel::bsFrame);
    // Rows 8 to 176. The bottom shadow falls on row 175 and its highlight on 176, exactly where
    // the lower frame has its top pair, so the two frames show one line between them.
    upper.setGeometry(8, 8, 281, 169);
    lower.show();
    upper.show();

    QImage image(host.size() * scale, QImage::Format_RGB32);
    // With the ratio set, render() still works in logical coordinates and the painter scales them,
    // as on a screen with that setting. The image itself is read in device pixels below.
    image.setDevicePixelRatio(scale);
    host.render(&image);
    const QRgb shadow = upper.palette().color(QPalette::Dark).rgb();
    const QRgb highlight = upper.palette().color(QPalette::Light).rgb();
    const QRgb background = host.palette().color(QPalette::Window).rgb();
    // Rounds to the nearest device pixel, halves upwards: row 175 becomes 219 at 1.25 (218.75) and
    // 263 at 1.5 (262.5).
    const auto device = [scale](int logical) { return int(std::floor(logical * scale + 0.5)); };

    // Along one column and one row through the frames: every pixel is either
    // background or a line colour, never a blend, and each shadow pixel has
    // its highlight right after it: a line of one device pixel each.
    const auto lines = [&](QPoint from, QPoint step, int count) {
        // The result is the position of each shadow pixel met, or a pair of a negative code and a
        // position, so that a failed comparison prints what was wrong and where.
        QList<int> shadows;
        for (int i = 0; i < count; ++i) {
            const QPoint p = from + step * i;
            const QRgb pixel = image.pixel(p);
            if (pixel == shadow) {
                shadows << i;
                if (i + 1 >= count || image.pixel(p + step) != highlight)
                    return QList<int>{-1, i}; // a shadow without its highlight
            } else if (pixel == highlight) {
                if (i == 0 || image.pixel(p - step) != shadow)
                    return QList<int>{-2, i}; // a highlight without its shadow
            } else if (pixel != background) {
                return QList<int>{-3, i}; // a blend
            }
        }
        return shadows;
    };
    // Logical column 100 crosses both frames. The top of the upper, the shared line and the bottom
    // of the lower give three shadows; 247 is 175 + 74 - 2, the last row but one of the lower
    // frame.
    QCOMPARE(lines(QPoint(device(100), 0), QPoint(0, 1), image.height()),
             (QList<int>{device(8), device(175), device(247)}));
    // Row 100 crosses only the upper frame and row 210 only the lower. Both have their left shadow
    // at column 8 and their right one at 8 + 281 - 2 = 287.
    QCOMPARE(lines(QPoint(0, device(100)), QPoint(1, 0), image.width()),
             (QList<int>{device(8), device(287)}));
    QCOMPARE(lines(QPoint(0, device(210)), QPoint(1, 0), image.width()),
             (QList<int>{device(8), device(287)}));
}

void VclTest::imagePixelsStayWholeAtAnyScale_data() {
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("size");
    // Only the whole part of the scale counts: 1.75 still gives squares of 1 device pixel, where
    // rounding would give 2.
    for (auto [scale, size] : {std::pair{1.0, 1}, {1.25, 1}, {1.5, 1}, {1.75, 1}, {2.0, 2}})
        QTest::newRow(qPrintable(QString::number(scale))) << scale << size;
}

void VclTest::imagePixelsStayWholeAtAnyScale() {
    // A chequered picture at the logo's place: every pixel of it becomes a
    // square of size x size device pixels of its own colour, none blurred,
    // none wider than another.
    QFETCH(qreal, scale);
    QFETCH(int, size);
    QCOMPARE(TImage::PixelSize(scale), size);
    // Neighbouring pixels always differ in colour, so a blurred, doubled or dropped row or column
    // cannot go unseen.
    QImage picture(7, 3, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, (x + y) % 2 ? qRgb(255, 204, 0) : qRgb(0, 51, 153));
    Host host;
    host.resize(297, 288);
    TImage image(&host);
    image.setGeometry(226, 266, 63, 17);
    image.SetPicture(QPixmap::fromImage(picture));
    image.show();
    QImage shown(host.size() * scale, QImage::Format_RGB32);
    shown.setDevicePixelRatio(scale);
    host.render(&shown);
    // The picture's corner rounded to device pixels, halves upwards: at 1.25 the column 226 lies
    // at 282.5 and becomes 283, and the row 266 lies at 332.5 and becomes 333.
    const int left = int(std::floor(226 * scale + 0.5));
    const int top = int(std::floor(266 * scale + 0.5));
    const QRgb background = host.palette().color(QPalette::Window).rgb();
    // The loops go one device pixel beyond the picture on every side, where the background must
    // show; a picture drawn too large or moved by a pixel would fail there.
    for (int y = -1; y <= picture.height() * size; ++y)
        for (int x = -1; x <= picture.width() * size; ++x) {
            const bool inside =
                x >= 0 && y >= 0 && x < picture.width() * size && y < picture.height() * size;
            // The division leads back to the picture's own pixel: at size 2 the device columns 4
            // and 5 both show column 2.
            const QRgb expected = inside ? picture.pixel(x / size, y / size) : background;
            QVERIFY2(shown.pixel(left + x, top + y) == expected,
                     qPrintable(QString("device pixel %1,%2 of the picture").arg(x).arg(y)));
        }
}

void VclTest::imageDrawsAtTopLeftAndHintsAfterRest() {
    Host host;
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(qRgb(0, 51, 153));
    TImage image(&host);
    // Larger than the 5 x 3 picture, so that stretching or centring would show: (4, 2) is the
    // picture's last pixel, and its neighbours to the right and below are already background.
    image.setGeometry(20, 20, 9, 7);
    image.SetPicture(QPixmap::fromImage(picture));
    image.SetHint("Brelmark im Internet: https://www.brelmark.example/");
    image.SetShowHint(true);
    image.show();
    const QImage drawn = image.grab().toImage();
    QCOMPARE(drawn.pixel(0, 0), qRgb(0, 51, 153));
    QCOMPARE(drawn.pixel(4, 2), qRgb(0, 51, 153));
    QCOMPARE(drawn.pixel(5, 2), host.palette().color(QPalette::Window).rgb());
    QCOMPARE(drawn.pixel(4, 3), host.palette().color(QPalette::Window).rgb());

    QCursor::setPos(image.mapToGlobal(QPoint(3, 3)));
    // The event is sent by hand, so the hint does not depend on the window system reporting the
    // pointer's move. Local (3, 3) is (23, 23) in the window because the image stands at (20, 20).
    QEnterEvent enter(QPointF(3, 3), QPointF(23, 23), image.mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(&image, &enter);
    // Half way through the pause there must be no hint yet; the next check then allows twice the
    // pause for it to appear.
    QTest::qWait(TImage::HintPause / 2);
    QVERIFY(!QToolTip::isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), TImage::HintPause * 2);
    QCOMPARE(QToolTip::text(), image.Hint());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&image, &leave);
    QTRY_VERIFY(!QToolTip::isVisible());

    // The same entry again with hints switched off: even after twice the pause nothing may show.
    image.SetShowHint(false);
    QApplication::sendEvent(&image, &enter);
    QTest::qWait(TImage::HintPause * 2);
    QVERIFY(!QToolTip::isVisible());
}

namespace {

// Writes an image to memory as a file of the given format. If that fails the array stays empty,
// which picturesReadAsQtReadsThem refuses before it compares anything.
QByteArray Written(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A picture of every colour in turn, odd in width so that rows are padded.
QImage Sample(QImage::Format format, int width, int height) {
    // Painted in RGB32 and converted afterwards, because setPixel takes a colour table index, not
    // a colour, in the 1 and 8 bit formats.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x * y) % 256));
    return image.convertToFormat(format);
}

} // namespace

void VclTest::anchorsAsWritten_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("anchors");
    QTest::newRow("description") << "akRight|akBottom" << int(akRight | akBottom);
    QTest::newRow("Pascal set") << "[akLeft, akTop]" << int(akLeft | akTop);
    QTest::newRow("blanks, all four") << " akTop  akBottom akLeft akRight " << int(akLeft | akTop | akRight | akBottom);
    // A name that is not known is passed over without spoiling the others in the same text.
    QTest::newRow("unknown kind ignored") << "akRight|akMiddle" << int(akRight);
    // An empty set that was written down means no anchors at all, unlike a property never set, for
    // which the test expects DefaultAnchors.
    QTest::newRow("none") << "[]" << 0;
}

void VclTest::anchorsAsWritten() {
    QFETCH(QString, written);
    QFETCH(int, anchors);
    QWidget control;
    QCOMPARE(int(AnchorsOf(&control)), int(DefaultAnchors));
    control.setProperty("Anchors", written);
    QCOMPARE(int(AnchorsOf(&control)), anchors);
}

void VclTest::picturesReadAsQtReadsThem_data() {
    // The file, whether it is an icon, and how Qt's own readers read it.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("icon");
    const QString assets = QStringLiteral(OSTAVEL_ASSETS);
    QTest::newRow("the logo, 24 bits") << ReadWhole(assets + "/logo.bmp") << false;
    QTest::newRow("MAINICON, 16 colours and a mask") << ReadWhole(assets + "/MAINICON.ico") << true;
    // Rows of a BMP file are filled up to a multiple of 4 bytes, and these widths all need it: 13
    // pixels of 1 bit take 2 bytes, 7 of 8 bits take 7, and 5 of 24 bits take 15.
    QTest::newRow("1 bit, 13 x 5") << Written(Sample(QImage::Format_Mono, 13, 5), "BMP") << false;
    QTest::newRow("8 bits, 7 x 3") << Written(Sample(QImage::Format_Indexed8, 7, 3), "BMP") << false;
    QTest::newRow("24 bits, 5 x 4") << Written(Sample(QImage::Format_RGB32, 5, 4), "BMP") << false;
    QTest::newRow("icon, 32 bits with alpha")
        << Written(Sample(QImage::Format_ARGB32, 16, 16), "ICO") << true;
}

void VclTest::picturesReadAsQtReadsThem() {
    QFETCH(QByteArray, file);
    QFETCH(bool, icon);
    QVERIFY(!file.isEmpty());
    const QImage qts = QImage::fromData(file, icon ? "ICO" : "BMP");
    // Without this check two null images would compare as equal, and the test would pass with
    // nothing read.
    QVERIFY(!qts.isNull());
    const QImage ours = icon ? ReadIcon(file) : ReadBitmap(file);
    QCOMPARE(ours.size(), qts.size());
    // The two readers may hold the same picture in different formats, so both are converted before
    // comparing. For icons the format keeps the alpha channel, so the mask is compared too.
    const QImage::Format format = icon ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QCOMPARE(ours.convertToFormat(format), qts.convertToFormat(format));
}

void VclTest::brokenPicturesReadAsNone_data() {
    QTest::addColumn<QByteArray>("file");
    const QByteArray logo = ReadWhole(QStringLiteral(OSTAVEL_ASSETS "/logo.bmp"));
    const QByteArray icon = ReadWhole(QStringLiteral(OSTAVEL_ASSETS "/MAINICON.ico"));
    QByteArray huge = logo;
    // The width is stored from byte 18 on with the lowest byte first, so a 1 in byte 19 adds 256.
    // At 3 bytes a pixel a row of 317 pixels needs 952 bytes instead of 184.
    huge[19] = 1; // 256 + 61 pixels wide: rows past the file's end

    QByteArray compressed = logo;
    // Only the field that names the compression changes. The pixel bytes are still there in full,
    // so the reader has to refuse the file by its header.
    compressed[30] = 1; // run-length encoded
    QTest::newRow("empty") << QByteArray();
    // 54 bytes are the file header of 14 and the information header of 40, with no pixel after
    // them.
    QTest::newRow("a header only") << logo.left(54);
    QTest::newRow("a bitmap cut short") << logo.left(logo.size() - 1);
    QTest::newRow("wider than its bytes") << huge;
    QTest::newRow("compressed") << compressed;
    QTest::newRow("an icon cut short") << icon.left(icon.size() - 1);
    // 22 bytes are the icon header of 6 and one directory entry of 16, which points to a picture
    // beyond the end.
    QTest::newRow("an icon's directory only") << icon.left(22);
}

void VclTest::brokenPicturesReadAsNone() {
    QFETCH(QByteArray, file);
    // Each file goes through both readers, so a reader must also refuse the other kind of file and
    // not only damaged ones of its own.
    QVERIFY(ReadBitmap(file).isNull());
    QVERIFY(ReadIcon(file).isNull());
}

void VclTest::warningBox() {
    // The box has a single button, so Escape must give the same answer as Return: mrOk.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        int result = 0;
        const QList<SeenBox> boxes =
            BoxesDuring([&] { result = MessageDlg("Zinssatz ungültig!", mtWarning, {mbOK}, 0); },
                        {.CloseKey = key});
        QCOMPARE(boxes.size(), 1);
        const SeenBox& box = boxes[0];
        QCOMPARE(result, mrOk);
        QCOMPARE(box.Caption, QString("Warnung"));
        QCOMPARE(box.Text, QString("Zinssatz ungültig!"));
        QCOMPARE(box.Icon, QMessageBox::Warning);
        QCOMPARE(box.Buttons, QStringList{"OK"});
        QCOMPARE(box.Modality, Qt::ApplicationModal);
        QCOMPARE(box.Position, CentredOnPrimaryScreen(box.Size));
        // Only a close button in the title bar, and no resizing.
        QCOMPARE(box.Flags & Qt::WindowType_Mask, Qt::Dialog);
        // CustomizeWindowHint makes Qt take the title bar hints as given instead of adding its
        // defaults for a dialog.
        for (Qt::WindowType present :
             {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowCloseButtonHint})
            QVERIFY2(box.Flags.testFlag(present), qPrintable(QString::number(int(box.Flags), 16)));
        for (Qt::WindowType absent :
             {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
              Qt::WindowContextHelpButtonHint, Qt::WindowFullscreenButtonHint})
            QVERIFY(!box.Flags.testFlag(absent));
        // Equal smallest and largest sizes are what keeps the box from being resized; the next
        // line rules out two empty sizes that would also be equal.
        QCOMPARE(box.MinimumSize, box.MaximumSize);
        QVERIFY(box.MinimumSize.width() > 0 && box.MinimumSize.height() > 0);
    }
}

void VclTest::errorBoxLooksAndBlocks() {
    QWidget other;
    auto* button = new QPushButton("Berechnen", &other);
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    // Clicks go through the window system, which is where modality blocks them.
    const auto clickButton = [&] {
        // The button is a direct child of the window, so the centre of its geometry is already in
        // the window's coordinates.
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    };
    // The click is made while the box is up, which is the only time modality can hold it back.
    const auto boxes = BoxesDuring([] { ShowErrorBox("Ostavel", "Gleitkommaüberlauf."); },
                                   {.WhileUp = clickButton});

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].Caption, QString("Ostavel"));
    QCOMPARE(boxes[0].Text, QString("Gleitkommaüberlauf."));
    QCOMPARE(boxes[0].Icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].Buttons, QStringList{"OK"});
    QCOMPARE(boxes[0].Modality, Qt::ApplicationModal);
    // The click on the other window while the box was up went nowhere ...
    QCOMPARE(clicks, 0);
    // ... and once the box is gone the window takes input again.
    clickButton();
    QCOMPARE(clicks, 1);
}

void VclTest::germanQtTexts() {
    // Whatever the user's language: the test runs under C as often as not.
    const std::unique_ptr<QTranslator> texts = GermanQtTexts(QtTranslationsDirectory());
    QVERIFY2(texts, "Qt's German translations (qt6-translations-l10n) are not installed");
    QCOMPARE(texts->translate("QLineEdit", "&Undo"), QString("&Rückgängig"));
    // The application installs them at its start; Form1Test reads them in
    // the window's context menus.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QString("Einf&ügen"));
}

void VclTest::missingOrBrokenQtTextsAreNoError() {
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    // A directory without the file, a directory that does not exist and, below, a file with the
    // wrong contents all give null rather than an exception.
    QCOMPARE(GermanQtTexts(empty.path()), nullptr);
    QCOMPARE(GermanQtTexts(empty.filePath("not-there")), nullptr);

    QTemporaryDir broken;
    // The file must have the name that GermanQtTexts looks for; under another name this would only
    // repeat the case of the empty directory.
    QFile file(broken.filePath("qtbase_de.qm"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a translation file");
    // Closing writes out what is still buffered, so that the bytes are in the file when it is
    // read.
    file.close();
    QCOMPARE(GermanQtTexts(broken.path()), nullptr);
}

void VclTest::centringFormula_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("placed");
    // Half of what is left over on each axis: (1024 - 304) / 2 = 360 and (768 - 314) / 2 = 227.
    QTest::newRow("even") << QRect(0, 0, 1024, 768) << QSize(304, 314) << QPoint(360, 227);
    // 719 / 2 and 453 / 2 drop their halves and give 359 and 226.
    QTest::newRow("odd differences truncate")
        << QRect(0, 0, 1024, 768) << QSize(305, 315) << QPoint(359, 226);
    // The differences are -60 and -1. Neither may push the window past the screen's top left
    // corner, so both places become 0.
    QTest::newRow("larger than the screen")
        << QRect(0, 0, 640, 480) << QSize(700, 481) << QPoint(0, 0);
    // The screen's own corner is added after the halving: 975 / 2 gives 487, to which 1920 is
    // added, and 709 / 2 gives 354.
    QTest::newRow("screen not at the origin")
        << QRect(1920, 0, 1280, 1024) << QSize(305, 315) << QPoint(1920 + 487, 354);
}

void VclTest::centringFormula() {
    QFETCH(QRect, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, placed);
    QCOMPARE(CentredOn(screen, outer), placed);
}

void VclTest::decimalSeparatorFollowsLocaleChange() {
    TFormatSettings& settings = TFormatSettings::Instance();
    QCOMPARE(settings.DecimalSeparator(), U',');
    QSignalSpy changed(&settings, &TFormatSettings::Changed);

    QLocale::setDefault(QLocale::c());
    QCOMPARE(settings.DecimalSeparator(), U','); // read again only when announced
    QEvent announcement(QEvent::LocaleChange);
    // The event is what makes the settings read the locale again; changing Qt's default alone has
    // just left the comma in place.
    QApplication::sendEvent(qApp, &announcement);
    QCOMPARE(settings.DecimalSeparator(), U'.');
    QCOMPARE(changed.count(), 1);

    // The separator is read again but is still the point, so listeners are not told a second time.
    QApplication::sendEvent(qApp, &announcement); // unchanged: no signal
    QCOMPARE(changed.count(), 1);

    // Makes the second change that is counted, and also gives the later tests their German locale
    // back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication::sendEvent(qApp, &announcement);
    QCOMPARE(settings.DecimalSeparator(), U',');
    QCOMPARE(changed.count(), 2);
}

namespace {

class Probe;
// Declared ahead of the class because the constructor of Probe compares it with its own address.
Probe* ProbeReference = nullptr;
bool SawReferenceInConstructor = false;

class Probe : public TForm {
public:
    explicit Probe(TComponent* AOwner) : TForm(AOwner) {
        // True only if CreateForm stored the address before the constructor ran, which a form
        // relies on when code in its constructor uses the global reference.
        SawReferenceInConstructor = ProbeReference == this;
    }
};

class FailingProbe : public TForm {
public:
    explicit FailingProbe(TComponent* AOwner) : TForm(AOwner) {
        // By now the TForm part is complete and is destroyed again as the exception leaves, so an
        // address stored beforehand would point to a form that no longer exists.
        throw std::runtime_error("no window");
    }
};
FailingProbe* FailingReference = nullptr;

} // namespace

void VclTest::createFormSetsReferenceFirstAndClearsItOnFailure() {
    // The form created next can become the main form only if there is none yet.
    QVERIFY(Application && !Application->MainForm());
    Application->CreateForm(ProbeReference);
    QVERIFY(SawReferenceInConstructor);
    QCOMPARE(Application->MainForm(), static_cast<TForm*>(ProbeReference));
    // The application owns the form, so the test does not delete it, and the next test can still
    // use it.
    QCOMPARE(ProbeReference->Owner(), static_cast<TComponent*>(Application));
    QVERIFY(!ProbeReference->isVisible()); // created hidden

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Application->CreateForm(FailingReference));
    // CreateForm sets the reference before it constructs, as the first half showed, so null here
    // means that it was cleared after the failure. The main form must remain the one created
    // before.
    QCOMPARE(FailingReference, nullptr);
    QCOMPARE(Application->MainForm(), static_cast<TForm*>(ProbeReference));
}

void VclTest::terminateEndsTheLoopAfterTheQuitMessage() {
    // Closing the main window asks for termination and leaves it on screen.
    ProbeReference->show();
    // close() returns false because the form refuses the close event; all it does is put the
    // request to quit in the queue.
    QVERIFY(!ProbeReference->close());
    QVERIFY(ProbeReference->isVisible());
    QVERIFY(!Application->Terminated()); // a message, not yet taken
    // The request is already waiting, so Run has something to take at once and returns. Without it
    // the loop would go on and the test would hang.
    Application->Run();                  // takes it and returns
    QVERIFY(Application->Terminated());
}

OSTAVEL_QT_TEST(VclTest, TestApplication::Program)
#include "VclTest.moc"
