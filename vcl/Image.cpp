// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Image.h"

#include "vcl/Accessible.h"
#include "vcl/Graphics.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QToolTip>
#include <QTransform>

#include <algorithm>
#include <cmath>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    InstallAccessibility();
    setFocusPolicy(Qt::NoFocus);
    HintTimer_.setSingleShot(true);
    HintTimer_.setInterval(HintPause);
    connect(&HintTimer_, &QTimer::timeout, this, &TImage::ShowHintNow);
}

void TImage::SetPicture(const QPixmap& picture) {
    Picture_ = picture;
    update();
}

void TImage::SetPictureName(const QString& name) {
    PictureName_ = name;
    SetPicture(QPixmap::fromImage(ReadBitmap(ReadWhole(name))));
}

int TImage::PixelSize(qreal scale) {
    // Whole device pixels for each pixel of the picture, so that its strokes
    // stay even: as many as fit into the scale, at least one.
    return std::max(1, int(std::floor(scale + 1e-6)));
}

void TImage::paintEvent(QPaintEvent*) {
    if (Picture_.isNull())
        return;
    QPainter painter(this);
    const qreal scale = painter.deviceTransform().m11() > 0 ? painter.deviceTransform().m11() : 1;
    const int size = PixelSize(scale);
    // From here on a unit is one device pixel; the picture starts at the
    // device pixel nearest to the control's top-left corner.
    painter.setWorldTransform(QTransform::fromScale(1 / scale, 1 / scale), true);
    const QPointF origin = painter.deviceTransform().map(QPointF(0, 0));
    const QPointF start(std::floor(origin.x() + 0.5) - origin.x(),
                        std::floor(origin.y() + 0.5) - origin.y());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QImage picture = Picture_.toImage();
    painter.drawImage(QRectF(start, QSizeF(picture.width() * size, picture.height() * size)),
                      picture);
}

void TImage::ShowHintNow() {
    if (ShowHint_ && !Hint_.isEmpty() && Hovered_)
        QToolTip::showText(QCursor::pos(), Hint_, this, rect(), HintHidePause);
}

bool TImage::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        Hovered_ = true;
        HintTimer_.start();
        break;
    case QEvent::Leave:
        Hovered_ = false;
        HintTimer_.stop();
        QToolTip::hideText();
        break;
    case QEvent::ToolTip:
        return true; // the hint keeps its own timing
    default:
        break;
    }
    return QWidget::event(event);
}
