// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Placement.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#if OSTAVEL_HAVE_XCB
#include <xcb/xcb.h>
#endif

// Centres a top-level window on the primary screen, counting in the window manager's frame when it
// can be learnt in advance. BeforeShowing asks FrameBeforeShowing for the frame over X11 and,
// given one, moves the window to what CentredWithFrame computes. Without one it places the window
// by its current size, and Activated may correct that once when the real size is known. Both
// routes share the arithmetic of CentredOn. BeforeShowing has to run first, because Activated
// relies on what it recorded.
QPoint CentredOn(QRect screen, QSize outer) {
    // Integer division truncates toward zero, as the placement rule asks.
    const int left = std::max(0, (screen.width() - outer.width()) / 2);
    // An outer height of 1200 on a screen of 1080 would give -60; the clamp makes it 0, so the top
    // edge stays on the screen and the overhang is at the bottom.
    const int top = std::max(0, (screen.height() - outer.height()) / 2);
    return screen.topLeft() + QPoint(left, top);
}

QPoint CentredOnPrimaryScreen(QSize outer) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? CentredOn(screen->geometry(), outer) : QPoint(0, 0);
}

void CentredPlacement::BeforeShowing(QWidget* window) {
    if (Placed_)
        return;
    Placed_ = true;
    if (const std::optional<QMargins> frame = FrameBeforeShowing(window)) {
        FrameKnown_ = true;
        window->move(CentredWithFrame(window, *frame));
    } else {
        // Kept so that Activated can tell whether a frame has since changed the outer size.
        PlacedWith_ = window->frameGeometry().size();
        window->move(CentredOnPrimaryScreen(PlacedWith_));
    }
}

void CentredPlacement::Activated(QWidget* window) {
    if (Activated_)
        return;
    Activated_ = true;
    // With an unchanged size the first position still holds, so the window is left where it is.
    if (!FrameKnown_ && window->frameGeometry().size() != PlacedWith_)
        window->move(CentredOnPrimaryScreen(window->frameGeometry().size()));
}

QPoint CentredWithFrame(const QWidget* window, QMargins deviceFrame) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0};
    // In device pixels, where the frame is measured, then back.
    const qreal ratio = window->devicePixelRatioF() > 0 ? window->devicePixelRatioF() : 1;
    const auto toDevice = [ratio](int logical) { return qRound(logical * ratio); };
    const QRect logicalScreen = screen->geometry();
    const QRect deviceScreen(toDevice(logicalScreen.x()), toDevice(logicalScreen.y()),
                             toDevice(logicalScreen.width()), toDevice(logicalScreen.height()));
    const QSize deviceOuter(toDevice(window->width()) + deviceFrame.left() + deviceFrame.right(),
                            toDevice(window->height()) + deviceFrame.top() + deviceFrame.bottom());
    // At ratio 2, a 1920x1080 screen is 3840x2160 device pixels and a 400x300 window 800x600. With
    // a frame of 2 left, right and bottom and 60 on top, the outer size is 804x662, its corner
    // (1518, 749), the client's (1520, 809), and the result (760, 405).
    const QPoint client =
        CentredOn(deviceScreen, deviceOuter) + QPoint(deviceFrame.left(), deviceFrame.top());
    return {qRound(client.x() / ratio), qRound(client.y() / ratio)};
}

#if OSTAVEL_HAVE_XCB

namespace {

xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The 32-bit values of a property; empty where it is not set.
std::vector<uint32_t> Cardinals(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property,
                                xcb_atom_t type) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, 4096), nullptr);
    std::vector<uint32_t> values;
    // An unset property still gets a reply, with type None and format 0, so a reply alone proves
    // nothing.
    if (reply && reply->format == 32 && reply->type == type) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The length is in bytes, hence the division by 4.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

} // namespace

std::optional<QMargins> FrameBeforeShowing(QWidget* window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* x = x11->connection();
    // winId() creates the native window if there is none yet; the request needs its id.
    const auto id = xcb_window_t(window->winId());
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, id), nullptr);
    if (!tree)
        return std::nullopt;
    const xcb_window_t root = tree->root;
    std::free(tree);

    // Only a window manager that says it answers is asked.
    const xcb_atom_t request = Atom(x, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(x, "_NET_FRAME_EXTENTS");
    const std::vector<uint32_t> supported =
        Cardinals(x, root, Atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (request == XCB_ATOM_NONE ||
        std::find(supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;

    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // Window managers listen on the root window, so the message goes there while naming ours.
    xcb_send_event(x, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x);

    // The answer is a property on the window: left, right, top, bottom.
    const QDeadlineTimer deadline(FrameAnswerBound);
    for (;;) {
        const std::vector<uint32_t> frame = Cardinals(x, id, extents, XCB_ATOM_CARDINAL);
        // QMargins takes left, top, right, bottom, so the middle two change places: 2, 3, 60, 4
        // becomes QMargins(2, 60, 3, 4).
        if (frame.size() == 4)
            return QMargins(int(frame[0]), int(frame[2]), int(frame[1]), int(frame[3]));
        // Checked after the read, so the property is read at least once; the calling thread blocks
        // meanwhile.
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(2);
    }
}

#else

// Without XCB, BeforeShowing always takes its fallback.
std::optional<QMargins> FrameBeforeShowing(QWidget*) {
    return std::nullopt;
}

#endif
