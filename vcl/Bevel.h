// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A frame drawn in the colours of a 3-D edge; it takes no input.
// bsFrame: a one-pixel rectangle in the shadow colour and, one pixel right and
// below it, one in the highlight colour (lowered; raised swaps the colours).
// bsBox: shadow on the top and left edges, highlight on the bottom and right.
class TBevel : public QWidget {
    Q_OBJECT
public:
    enum TBevelShape { bsBox, bsFrame };
    Q_ENUM(TBevelShape)
    enum TBevelStyle { bsLowered, bsRaised };
    Q_ENUM(TBevelStyle)

private:
    Q_PROPERTY(TBevelShape Shape READ Shape WRITE SetShape)
    Q_PROPERTY(TBevelStyle Style READ Style WRITE SetStyle)

public:
    explicit TBevel(QWidget* parent = nullptr);

    TBevelShape Shape() const { return Shape_; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return Style_; }
    void SetStyle(TBevelStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelShape Shape_ = bsBox;
    TBevelStyle Style_ = bsLowered;
};
