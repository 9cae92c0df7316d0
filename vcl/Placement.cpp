// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Placement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QPoint CentredOn(QRect screen, QSize outer) {
    // Integer division truncates toward zero, as the placement rule asks.
    const int left = std::max(0, (screen.width() - outer.width()) / 2);
    const int top = std::max(0, (screen.height() - outer.height()) / 2);
    return screen.topLeft() + QPoint(left, top);
}

QPoint CentredOnPrimaryScreen(QSize outer) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? CentredOn(screen->geometry(), outer) : QPoint(0, 0);
}
