// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A frame drawn in the colours of a 3-D edge; it takes no input. Its one
// shape, bsFrame, is etched: a one-pixel rectangle in the shadow colour and,
// one pixel right and below it, one in the highlight colour.
class TBevel : public QWidget {
    Q_OBJECT
public:
    enum TBevelShape { bsFrame };
    Q_ENUM(TBevelShape)

private:
    Q_PROPERTY(TBevelShape Shape READ Shape WRITE SetShape)

public:
    explicit TBevel(QWidget* parent = nullptr);

    TBevelShape Shape() const { return Shape_; }
    void SetShape(TBevelShape shape);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelShape Shape_ = bsFrame;
};
