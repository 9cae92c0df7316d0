#pragma once

// The main function of a Qt Test program for the window: the application
// object is the program's own TApplication, and the locale is German, so that
// number texts use ',' whatever the machine's settings are.

#include "vcl/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#define OSTAVEL_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char** argv) {                                                              \
        TApplication application(argc, argv);                                                      \
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));                           \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// What a modal box showed before the test closed it.
struct SeenBox {
    bool Seen = false;
    QString Caption;
    QString Text;
    int Icon = -1;
    QStringList Buttons;
    QPoint Position;
    QSize Size;
    Qt::WindowFlags Flags;
    QSize MinimumSize;
    QSize MaximumSize;
};

// Waits for the next modal box, notes what it shows and closes it by a key,
// as a person would. Start it before the action that opens the box.
class BoxCloser : public QObject {
public:
    explicit BoxCloser(int key) : Key_(key) {
        connect(&Poll_, &QTimer::timeout, this, &BoxCloser::Check);
        Poll_.start(10);
    }
    const SeenBox& Seen() const { return Seen_; }

private:
    void Check() {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            if (++Tries_ > 500)
                Poll_.stop();
            return;
        }
        Poll_.stop();
        Seen_.Seen = true;
        Seen_.Caption = box->windowTitle();
        Seen_.Position = box->frameGeometry().topLeft();
        Seen_.Size = box->frameGeometry().size();
        Seen_.Flags = box->windowFlags();
        Seen_.MinimumSize = box->minimumSize();
        Seen_.MaximumSize = box->maximumSize();
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            Seen_.Text = message->text();
            Seen_.Icon = message->icon();
            for (QAbstractButton* button : message->buttons())
                Seen_.Buttons << button->text();
        }
        QTest::keyClick(box, static_cast<Qt::Key>(Key_));
    }

    int Key_;
    int Tries_ = 0;
    QTimer Poll_;
    SeenBox Seen_;
};
