// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/Classes.h"

#include <QPushButton>

// A push button with its caption centred and no glyph. It is neither the
// window's default nor its cancel button: Space or Enter click it only while it
// has the focus. Each click emits OnClick with the button as Sender.
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn(QWidget* parent = nullptr);

    // Clicks the button as the user would.
    void Click() { click(); }

signals:
    void OnClick(TObject* Sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
