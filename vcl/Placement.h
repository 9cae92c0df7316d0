// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// Where a window of the given outer size goes to stand centred on a screen:
// (screen - outer) / 2 in each direction, truncated, never negative. Forms and
// message boxes are placed alike.
QPoint CentredOn(QRect screen, QSize outer);

// The same on the primary screen.
QPoint CentredOnPrimaryScreen(QSize outer);

// The frame (left, top, right, bottom, in device pixels) that the window
// manager will put around a top-level window not yet shown. It is asked for
// before the window is mapped (_NET_REQUEST_FRAME_EXTENTS), so that the window
// can appear where it is to stay. Nothing where there is no such window
// manager, or where it does not answer within FrameAnswerBound ms.
inline constexpr int FrameAnswerBound = 1000;
std::optional<QMargins> FrameBeforeShowing(QWidget* window);

// Where a window not yet shown goes so that, with that frame around it, it
// stands centred on the primary screen: the top-left corner of its client
// area, where a window not yet shown is placed by.
QPoint CentredWithFrame(const QWidget* window, QMargins deviceFrame);

// A top-level window's centring, the same for forms and message boxes. Before
// it is first shown it is placed with the frame the window manager says it
// will draw, so that it is mapped where it stays. Where the window manager
// says nothing, the client area stands for the outer size until the frame is
// there, and at the first activation the whole window is centred once more.
class CentredPlacement {
public:
    // Before the first showing; later calls do nothing.
    void BeforeShowing(QWidget* window);
    // At each activation; only the first may move the window.
    void Activated(QWidget* window);

private:
    bool Placed_ = false;
    bool FrameKnown_ = false; // the window manager said its frame in advance
    QSize PlacedWith_;        // the outer size the first placement assumed
    bool Activated_ = false;
};
