// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

// A modal box runs its own event loop inside action(), and the 5 ms timer ticking in that loop
// finds the box, records it and closes it so that action() can go on. Boxes shown one after
// another are listed in that order.
QList<SeenBox> BoxesDuring(const std::function<void()>& action, const BoxHandling& handling) {
    QList<SeenBox> seen;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The cast gives null for no modal widget or one of another kind, and the tick does
        // nothing.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        SeenBox noted;
        noted.Caption = box->windowTitle();
        noted.Text = box->text();
        noted.Icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            noted.Buttons << button->text();
        noted.Modality = box->windowModality();
        noted.Position = box->frameGeometry().topLeft();
        noted.Size = box->frameGeometry().size();
        noted.Flags = box->windowFlags();
        noted.MinimumSize = box->minimumSize();
        noted.MaximumSize = box->maximumSize();
        seen.append(noted);
        // The record is already stored, so changes WhileUp makes to the box don't show in it.
        if (handling.WhileUp)
            handling.WhileUp();
        // value(0) gives null for a box without buttons, which is then closed directly.
        if (handling.CloseKey)
            QTest::keyClick(box, static_cast<Qt::Key>(handling.CloseKey));
        else if (QAbstractButton* first = box->buttons().value(0))
            QTest::mouseClick(first, Qt::LeftButton);
        else
            box->close();
    });
    watcher.start();
    action();
    watcher.stop();
    return seen;
}
