// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt window of this kind does: a caption and an edit box in a
// window of the main window's size. The start of `ostavel` is measured
// against it (bench/start-timing.py).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(297, 288);
    QLabel caption(QStringLiteral("Anlage-Betrag in EUR:"), &window);
    caption.setGeometry(56, 20, 123, 15);
    QLineEdit box(QStringLiteral("0"), &window);
    box.setGeometry(184, 16, 57, 23);
    window.show();
    return application.exec();
}
