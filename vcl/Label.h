// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A single-line caption, left-aligned at its position. With AutoSize (the
// default) it is sized to its text whenever its text or font changes.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
public:
    explicit TLabel(QWidget* parent = nullptr);

    bool AutoSize() const { return AutoSize_; }
    void SetAutoSize(bool autoSize);

protected:
    bool event(QEvent* event) override;

private:
    void AdjustBounds();

    bool AutoSize_ = true;
};
