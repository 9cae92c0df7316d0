// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Label.h"

#include <QEvent>
#include <QFontMetrics>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TLabel::SetAutoSize(bool autoSize) {
    AutoSize_ = autoSize;
    AdjustBounds();
}

bool TLabel::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    // Polish comes before the first showing, after the description is read.
    if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange)
        AdjustBounds();
    return handled;
}

void TLabel::AdjustBounds() {
    if (!AutoSize_)
        return;
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text()), metrics.height());
}
