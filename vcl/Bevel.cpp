#include "Bevel.h"

#include <QPainter>

#include <utility>

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TBevel::SetShape(TBevelShape shape) {
    Shape_ = shape;
    update();
}

void TBevel::SetStyle(TBevelStyle style) {
    Style_ = style;
    update();
}

namespace {

// The outline of a rectangle, one pixel wide, the right and bottom edges
// included.
void Outline(QPainter& painter, const QRect& r, const QColor& colour) {
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

} // namespace

void TBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor shadow = palette().color(QPalette::Dark);
    QColor highlight = palette().color(QPalette::Light);
    if (Style_ == bsRaised)
        std::swap(shadow, highlight);
    const int w = width();
    const int h = height();
    if (w < 2 || h < 2)
        return;
    if (Shape_ == bsFrame) {
        Outline(painter, QRect(0, 0, w - 1, h - 1), shadow);
        Outline(painter, QRect(1, 1, w - 1, h - 1), highlight);
    } else {
        painter.fillRect(QRect(0, 0, w, 1), shadow);
        painter.fillRect(QRect(0, 0, 1, h), shadow);
        painter.fillRect(QRect(0, h - 1, w, 1), highlight);
        painter.fillRect(QRect(w - 1, 0, 1, h), highlight);
    }
}
