// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/BitBtn.h"

#include "vcl/QtApplication.h"

#include <QKeyEvent>

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    // The handler runs guarded: an error it raises is reported at once and
    // never unwinds through Qt's own frames.
    connect(this, &QAbstractButton::clicked, this,
            [this] { TQtApplication::RunHandler([this] { emit OnClick(this); }); });
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own key (it clicks on release); Enter clicks at
    // once, but only here, where the button has the focus.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat() && event->modifiers() == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
