// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Bevel.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TBevel::SetShape(TBevelShape shape) {
    Shape_ = shape;
    update();
}

namespace {

// The bevel's lines are drawn in device pixels, so that they stay one device
// pixel wide and sharp at any scale. A line at a logical offset of the control
// lies on the device row (or column) nearest to where that offset maps; two
// controls that meet at a logical row therefore share a device row too.
class DevicePixels {
public:
    explicit DevicePixels(QPainter& painter) : Painter_(painter) {
        const qreal scale = painter.deviceTransform().m11();
        Scale_ = scale > 0 ? scale : 1;
        // From here on a unit of the painter is one device pixel, its origin
        // where the control's top-left corner lies in the device.
        painter.setWorldTransform(QTransform::fromScale(1 / Scale_, 1 / Scale_), true);
        Origin_ = painter.deviceTransform().map(QPointF(0, 0));
    }

    // The device column of logical column x of the control, and the row of y.
    qreal Column(int x) const { return std::floor(Origin_.x() + x * Scale_ + 0.5) - Origin_.x(); }
    qreal Row(int y) const { return std::floor(Origin_.y() + y * Scale_ + 0.5) - Origin_.y(); }

    // One device pixel wide lines between device positions, both ends included.
    void HorizontalLine(qreal row, qreal left, qreal right, const QColor& colour) {
        Painter_.fillRect(QRectF(left, row, right - left + 1, 1), colour);
    }
    void VerticalLine(qreal column, qreal top, qreal bottom, const QColor& colour) {
        Painter_.fillRect(QRectF(column, top, 1, bottom - top + 1), colour);
    }
    void Outline(qreal left, qreal top, qreal right, qreal bottom, const QColor& colour) {
        HorizontalLine(top, left, right, colour);
        HorizontalLine(bottom, left, right, colour);
        VerticalLine(left, top, bottom, colour);
        VerticalLine(right, top, bottom, colour);
    }

private:
    QPainter& Painter_;
    qreal Scale_ = 1;
    QPointF Origin_;
};

} // namespace

void TBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    const int w = width();
    const int h = height();
    if (w < 2 || h < 2)
        return;
    DevicePixels device(painter);
    // The shadow outline runs along the control's edges without its last
    // column and row; the highlight lies one device pixel right and below.
    const qreal left = device.Column(0);
    const qreal top = device.Row(0);
    const qreal right = device.Column(w - 2);
    const qreal bottom = device.Row(h - 2);
    device.Outline(left, top, right, bottom, shadow);
    device.Outline(left + 1, top + 1, right + 1, bottom + 1, highlight);
}
