// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxWatcher.h"
#include "QtTestMain.h"

#include "ui/PlanWindow.h"
#include "ui/Unit1.h"
#include "vcl/Application.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The context menu of a box, opened as the right mouse button opens it.
QMenu* OpenContextMenu(QWidget* box) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &request);
    if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
        return nullptr;
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* PlanEntry(QMenu* menu) {
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("Zinsverlauf anzeigen …"))
            return action;
    return nullptr;
}

PlanWindow* ShownPlanWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* plan = qobject_cast<PlanWindow*>(w); plan && plan->isVisible())
            return plan;
    return nullptr;
}

// The plan as `ostavel-calc --plan` prints it.
QString CommandLinePlan(const QStringList& entries) {
    QProcess process;
    process.start(qEnvironmentVariable("OSTAVEL_CALC"),
                  QStringList{QStringLiteral("--plan"), QStringLiteral("--separator=,")} + entries);
    if (!process.waitForFinished(60000))
        return QStringLiteral("ostavel-calc did not end");
    if (process.exitCode() != 0)
        return QStringLiteral("ostavel-calc failed: ") +
               QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Pixels of the chart in its curve's colour, in its top `share` of rows.
int CurvePixels(QWidget* chart, double share = 1) {
    const QImage shot = chart->grab().toImage();
    const QColor curve = chart->palette().color(QPalette::Highlight);
    int count = 0;
    for (int y = 0; y < shot.height() * share; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (QColor(shot.pixel(x, y)) == curve)
                ++count;
    return count;
}

} // namespace

class PlanWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void offeredOnlyWithAResult();
    void opensFromTheMenuAndTheKey();
    void rowsAsTheCommandLinePrintsThem_data();
    void rowsAsTheCommandLinePrintsThem();
    void clearedByAWarningAndByTheOverflow();
    void savedAsCsv();
    void csvQuotesAFieldHoldingItsSeparator();
    void followsTheSeparator();
    void amountsShowWhole();
    void readByAScreenReader();
    void closedWithTheMainWindow();

private:
    void Enter(const QStringList& entries);
    PlanWindow* OpenFromMenu();
    QLabel* Summary(PlanWindow* plan) { return plan->findChild<QLabel*>("Zusammenfassung"); }
    QTableView* Table(PlanWindow* plan) { return plan->findChild<QTableView*>("Tabelle"); }

    std::unique_ptr<TForm1> form;
};

void PlanWindowTest::init() {
    form = std::make_unique<TForm1>(Application);
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void PlanWindowTest::cleanup() {
    form.reset();
    QApplication::clipboard()->clear();
}

// The four entries as the user leaves them, then "Berechnen".
void PlanWindowTest::Enter(const QStringList& entries) {
    form->Anlagebetrag->SetText(entries[0]);
    form->Anlagedauer->SetText(entries[1]);
    form->Zinssatz->SetText(entries[2]);
    form->Zinsverrechnung->SetText(entries[3]);
    QTest::mouseClick(form->btn_berechnen, Qt::LeftButton);
}

PlanWindow* PlanWindowTest::OpenFromMenu() {
    QMenu* menu = OpenContextMenu(form->Zinsertrag);
    if (!menu)
        return nullptr;
    QAction* entry = PlanEntry(menu);
    if (!entry || !entry->isEnabled()) {
        menu->close();
        return nullptr;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    return QTest::qWaitFor([] { return ShownPlanWindow() != nullptr; }) ? ShownPlanWindow()
                                                                        : nullptr;
}

void PlanWindowTest::offeredOnlyWithAResult() {
    // Both result boxes offer the plan after their own entries, with its key;
    // before any result it is off, and neither the menu nor the key opens it.
    for (TEdit* box : {form->EffZinssatz, form->Zinsertrag}) {
        QMenu* menu = OpenContextMenu(box);
        QVERIFY(menu);
        QStringList entries;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                entries << action->text().section(QLatin1Char('\t'), 0, 0);
        QAction* entry = PlanEntry(menu);
        QVERIFY(entry);
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F8));
        QVERIFY(!entry->isEnabled());
        menu->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(entries, (QStringList{"&Kopieren", "Alles auswählen", "Zinsverlauf anzeigen …"}));
    }
    // The entries keep their menu as it was.
    QMenu* menu = OpenContextMenu(form->Anlagebetrag);
    QVERIFY(menu);
    QVERIFY(!PlanEntry(menu));
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QTest::keyClick(form->Anlagebetrag, Qt::Key_F8);
    QVERIFY(!ShownPlanWindow());
    Enter({"500", "360", "1,00", "monatlich"});
    QVERIFY(form->Zinsertrag->actions().value(0)->isEnabled());
}

void PlanWindowTest::opensFromTheMenuAndTheKey() {
    Enter({"500", "360", "1,00", "monatlich"});
    QCOMPARE(form->Zinsertrag->Text(), QString("5,02"));
    PlanWindow* plan = OpenFromMenu();
    QVERIFY(plan);
    QCOMPARE(plan->windowTitle(), QString("Zinsverlauf"));
    QCOMPARE(Table(plan)->model()->rowCount(), 12);
    // The window follows the next result while it is open.
    Enter({"500", "100", "1,00", "vierteljährlich"});
    QCOMPARE(Table(plan)->model()->rowCount(), 2);
    QCOMPARE(Table(plan)->model()->index(1, 1).data().toString(), QString("100"));

    // Put away, it comes back with F8 from wherever the focus is in the main window.
    plan->close();
    QTRY_VERIFY(!ShownPlanWindow());
    Enter({"500", "720", "1,00", "halbjährlich"});
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Zinssatz->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    QTRY_VERIFY(ShownPlanWindow());
    QCOMPARE(ShownPlanWindow(), plan); // one window, shown again
    QCOMPARE(Table(plan)->model()->rowCount(), 4);
    QTRY_COMPARE(QApplication::activeWindow(), plan);
    // Esc puts it away again; F8 in the main window is Qt's keystroke
    // nowhere else.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!ShownPlanWindow());
}

void PlanWindowTest::rowsAsTheCommandLinePrintsThem_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("last"); // the last row's day
    // A term shorter than one period, one day short of a period, a whole
    // period, one day over it, whole periods, the longest plan.
    QTest::newRow("1 day") << QStringList{"500", "1", "1,00", "monatlich"} << 1 << "1";
    QTest::newRow("29 days") << QStringList{"500", "29", "1,00", "monatlich"} << 1 << "29";
    QTest::newRow("30 days") << QStringList{"500", "30", "1,00", "monatlich"} << 1 << "30";
    QTest::newRow("31 days") << QStringList{"500", "31", "1,00", "monatlich"} << 2 << "31";
    QTest::newRow("worked, 360 monthly")
        << QStringList{"10000", "360", "2,50", "monatlich"} << 12 << "360";
    QTest::newRow("1000 days yearly")
        << QStringList{"750", "1000", "4,75", "jährlich"} << 3 << "1000";
    QTest::newRow("50000 days monthly")
        << QStringList{"200", "5e4", "5", "monatlich"} << 1667 << "50000";
    // The largest capital short of the overflow, 1,78E308: the chart's
    // reckoning stays finite.
    QTest::newRow("largest capital")
        << QStringList{"8e255", "5e4", "90", "monatlich"} << 1667 << "50000";
}

void PlanWindowTest::rowsAsTheCommandLinePrintsThem() {
    QFETCH(QStringList, entries);
    QFETCH(int, rows);
    QFETCH(QString, last);
    Enter(entries);
    PlanWindow* plan = OpenFromMenu();
    QVERIFY(plan);
    QAbstractItemModel* model = Table(plan)->model();
    QCOMPARE(model->rowCount(), rows);
    QCOMPARE(model->index(rows - 1, 1).data().toString(), last);
    // The last row is the result the main window shows.
    QCOMPARE(model->index(rows - 1, 3).data().toString(), form->Zinsertrag->Text());

    // What the table shows is the copy, and the copy is what the command line prints.
    QString shown;
    for (int column = 0; column < model->columnCount(); ++column)
        shown += (column ? "\t" : "") + model->headerData(column, Qt::Horizontal).toString();
    shown += '\n';
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < model->columnCount(); ++column)
            shown += (column ? "\t" : "") + model->index(row, column).data().toString();
        shown += '\n';
    }
    QTest::mouseClick(plan->findChild<QPushButton*>("Kopieren"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), shown);
    QCOMPARE(shown, CommandLinePlan(entries));

    // The chart draws the capital, at every length, up to the top third,
    // where the last capital stands.
    QWidget* chart = plan->findChild<QWidget*>("Diagramm");
    QVERIFY(CurvePixels(chart) > 20);
    QVERIFY(CurvePixels(chart, 1.0 / 3) > 10);
}

void PlanWindowTest::clearedByAWarningAndByTheOverflow() {
    Enter({"500", "360", "1,00", "monatlich"});
    PlanWindow* plan = OpenFromMenu();
    QVERIFY(plan);
    QWidget* chart = plan->findChild<QWidget*>("Diagramm");
    const auto showsNoResult = [&] {
        QCOMPARE(Table(plan)->model()->rowCount(), 0);
        QVERIFY(Summary(plan)->text().startsWith("Kein Ergebnis"));
        QVERIFY(!plan->findChild<QPushButton*>("Kopieren")->isEnabled());
        QVERIFY(!plan->findChild<QPushButton*>("AlsCsvSpeichern")->isEnabled());
        QVERIFY(!form->Zinsertrag->actions().value(0)->isEnabled());
        QCOMPARE(CurvePixels(chart), 0);
    };
    QVERIFY(CurvePixels(chart) > 20);

    // A refused rate: the boxes keep their results, the plan goes.
    auto boxes = BoxesDuring([&] { Enter({"500", "360", "99", "monatlich"}); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].Text, QString("Zinssatz ungültig!"));
    QCOMPARE(form->Zinsertrag->Text(), QString("5,02"));
    QVERIFY(plan->isVisible());
    showsNoResult();
    QTest::keyClick(form->Anlagebetrag, Qt::Key_F8);
    QCOMPARE(Table(plan)->model()->rowCount(), 0);

    // A new result fills it again; the overflow clears it.
    Enter({"500", "360", "1,00", "monatlich"});
    QCOMPARE(Table(plan)->model()->rowCount(), 12);
    boxes = BoxesDuring([&] { Enter({"1e300", "50000", "90", "monatlich"}); });
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].Text.startsWith("Gleitkommaüberlauf"));
    showsNoResult();
}

void PlanWindowTest::savedAsCsv() {
    Enter({"10000", "100", "2,50", "monatlich"});
    PlanWindow* plan = OpenFromMenu();
    QVERIFY(plan);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    QString title;
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor(
            [] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); });
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        dialog->selectFile(directory.filePath("plan"));
        static_cast<QDialog*>(dialog)->accept();
    });
    QTest::mouseClick(plan->findChild<QPushButton*>("AlsCsvSpeichern"), Qt::LeftButton);
    QCOMPARE(title, QString("Zinsverlauf als CSV speichern"));
    QFile file(directory.filePath("plan.csv")); // the suffix is added
    QVERIFY(file.open(QIODevice::ReadOnly));
    // ';' between the fields, the decimal comma, CRLF after each line, UTF-8
    // without a byte order mark. Each day earns 2,5/36000 of the capital
    // credited so far: 10000 * 30 * 2,5/36000 = 20,833 in the first month;
    // 10020,833 * 30 * 2,5/36000 = 20,877 (41,710 so far) in the second;
    // 10041,710 * 30 * 2,5/36000 = 20,920 (62,630) in the third; 10062,630 *
    // 10 * 2,5/36000 = 6,988 (69,618) in the last ten days.
    const QByteArray expected = "Periode;Tag;Zinsgutschrift;Zinsen bisher;Kapital\r\n"
                                "1;30;20,83;20,83;10020,83\r\n"
                                "2;60;20,88;41,71;10041,71\r\n"
                                "3;90;20,92;62,63;10062,63\r\n"
                                "4;100;6,99;69,62;10069,62\r\n";
    QCOMPARE(file.readAll(), expected);
    QCOMPARE(form->Zinsertrag->Text(), QString("69,62"));
}

void PlanWindowTest::csvQuotesAFieldHoldingItsSeparator() {
    // A locale whose decimal separator is ';' would split every amount in
    // two: such fields are quoted.
    PlanModel model;
    model.SetRows(ostavel::Zinsplan(10000, 30, 2.5 * ostavel::K, 30));
    model.SetSeparator(U';');
    QCOMPARE(model.Text(';', "\r\n", true),
             QString("Periode;Tag;Zinsgutschrift;Zinsen bisher;Kapital\r\n"
                     "1;30;\"20;83\";\"20;83\";\"10020;83\"\r\n"));
    QCOMPARE(model.Text('\t', "\n", false),
             QString("Periode\tTag\tZinsgutschrift\tZinsen bisher\tKapital\n"
                     "1\t30\t20;83\t20;83\t10020;83\n"));
}

void PlanWindowTest::followsTheSeparator() {
    Enter({"10000", "30", "2,50", "monatlich"});
    PlanWindow* plan = OpenFromMenu();
    QVERIFY(plan);
    QCOMPARE(Table(plan)->model()->index(0, 4).data().toString(), QString("10020,83"));
    QLocale::setDefault(QLocale::c());
    QEvent announcement(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &announcement);
    QCOMPARE(Table(plan)->model()->index(0, 4).data().toString(), QString("10020.83"));
    QVERIFY(Summary(plan)->text().contains("10000.00 EUR"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication::sendEvent(qApp, &announcement);
    QCOMPARE(Table(plan)->model()->index(0, 4).data().toString(), QString("10020,83"));
}

void PlanWindowTest::amountsShowWhole() {
    // Amounts in exponent form, 20 characters and more: each column is as
    // wide as its longest text, and the table scrolls sideways instead.
    Enter({"1e250", "3600", "6", "jährlich"});
    PlanWindow* plan = OpenFromMenu();
    QVERIFY(plan);
    QTableView* table = Table(plan);
    QAbstractItemModel* model = table->model();
    QCOMPARE(model->rowCount(), 10);
    QVERIFY(model->index(9, 3).data().toString().contains("E249"));
    int total = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        total += table->columnWidth(column);
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, column).data().toString();
            QVERIFY2(table->fontMetrics().horizontalAdvance(text) < table->columnWidth(column),
                     qPrintable(text));
        }
    }
    QVERIFY(total >= table->viewport()->width());
}

void PlanWindowTest::readByAScreenReader() {
    Enter({"10000", "60", "2,50", "monatlich"});
    PlanWindow* plan = OpenFromMenu();
    QVERIFY(plan);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(plan);
    QCOMPARE(window->text(QAccessible::Name), QString("Zinsverlauf"));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Table(plan));
    QCOMPARE(table->role(), QAccessible::Table);
    QVERIFY(!table->text(QAccessible::Name).isEmpty());
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), 2);
    QCOMPARE(cells->columnCount(), 5);
    QCOMPARE(cells->columnDescription(2), QString("Zinsgutschrift"));
    QCOMPARE(cells->cellAt(1, 4)->text(QAccessible::Name), QString("10041,71"));
}

void PlanWindowTest::closedWithTheMainWindow() {
    Enter({"500", "360", "1,00", "monatlich"});
    QPointer<PlanWindow> plan = OpenFromMenu();
    QVERIFY(plan);
    form.reset();
    QVERIFY(plan.isNull());
}

OSTAVEL_QT_TEST(PlanWindowTest, TestApplication::Program)
#include "PlanWindowTest.moc"
