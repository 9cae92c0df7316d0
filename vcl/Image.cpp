// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Image.h"

#include "vcl/Accessible.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QToolTip>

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

void TImage::paintEvent(QPaintEvent*) {
    if (Picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, Picture_);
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
