#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool onlyOk = false;
    Qt::WindowModality modality = Qt::NonModal;
};

// Watches for modal message boxes while `action` runs, records each one and
// dismisses it with a click on its OK button, as a user would. `whileUp` runs
// while a box is up, before it is dismissed.
inline QList<SeenBox> boxesDuring(const std::function<void()>& action,
                                  const std::function<void()>& whileUp = {}) {
    QList<SeenBox> seen;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen.append({box->windowTitle(), box->text(), box->icon(),
                     box->buttons().size() == 1 && box->buttons()[0]->text() == "OK",
                     box->windowModality()});
        if (whileUp)
            whileUp();
        if (QAbstractButton* ok = box->buttons().value(0))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->close();
    });
    watcher.start();
    action();
    watcher.stop();
    return seen;
}
