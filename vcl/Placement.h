// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window of the given outer size goes to stand centred on a screen:
// (screen - outer) / 2 in each direction, truncated, never negative. Forms and
// message boxes are placed alike.
QPoint CentredOn(QRect screen, QSize outer);

// The same on the primary screen.
QPoint CentredOnPrimaryScreen(QSize outer);
