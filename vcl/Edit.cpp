// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Edit.h"

#include "vcl/Accessible.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolTip>

#include <algorithm>
#include <utility>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    InstallAccessibility();
    connect(this, &QLineEdit::textChanged, this, &TEdit::UpdateHint);
}

void TEdit::SetText(const QString& text) {
    setText(text);
    // QLineEdit leaves the caret at the end and scrolls the end into view;
    // a reader must see where a number begins.
    setCursorPosition(0);
}

void TEdit::SetFocus() {
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

bool TEdit::Fits(qsizetype inserted) const {
    if (MaxLength_ <= 0)
        return true;
    const qsizetype after = text().size() - selectedText().size() + inserted;
    return after <= MaxLength_;
}

void TEdit::PasteWithinLimit() {
    if (isReadOnly())
        return;
    QString pasted = QApplication::clipboard()->text();
    pasted = pasted.section(QLatin1Char('\n'), 0, 0); // a single-line box takes one line
    if (MaxLength_ > 0) {
        const qsizetype room = MaxLength_ - (text().size() - selectedText().size());
        pasted.truncate(std::max<qsizetype>(0, room));
    }
    if (!pasted.isEmpty() || hasSelectedText())
        insert(pasted);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Paste) {
        PasteWithinLimit();
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable && !isReadOnly() && !Fits(typed.size())) {
        event->accept(); // refused, as a full box refuses a key
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!isReadOnly() && !event->commitString().isEmpty() && !Fits(event->commitString().size())) {
        QInputMethodEvent refused(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&refused);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        paste->disconnect();
        connect(paste, &QAction::triggered, this, &TEdit::PasteWithinLimit);
    }
    // What the window offers for this box follows the box's own entries.
    if (const QList<QAction*> offered = actions(); !offered.isEmpty()) {
        menu->addSeparator();
        menu->addActions(offered);
    }
    menu->popup(event->globalPos());
}

QRect TEdit::TextArea() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // QLineEdit keeps two pixels free on either side of its text.
    constexpr int Margin = 2;
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .marginsRemoved(textMargins())
        .adjusted(Margin, 0, -Margin, 0);
}

bool TEdit::Cut() const {
    // QLineEdit scrolls once the text and the caret after it need more room.
    return fontMetrics().horizontalAdvance(text()) + 1 > TextArea().width();
}

bool TEdit::GoesOnRight() const {
    if (!Cut())
        return false;
    const QRect area = TextArea();
    const int y = area.center().y();
    // Shown from the first character, the end is hidden; scrolled, it is
    // hidden while the position at the right edge is not the end. (Qt's
    // lookup is not const, though it changes nothing.)
    auto* self = const_cast<TEdit*>(this);
    return self->cursorPositionAt(QPoint(area.left(), y)) == 0 ||
           self->cursorPositionAt(QPoint(area.right(), y)) < text().size();
}

void TEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!GoesOnRight())
        return;
    // An ellipsis at the right edge, on the box's background, after a short
    // fade of the text into it.
    const QRect area = TextArea();
    const QString more = QStringLiteral("\u2026");
    const int markWidth = fontMetrics().horizontalAdvance(more) + 2;
    const int fadeWidth = std::min(area.width() / 4, fontMetrics().averageCharWidth() * 2);
    const QColor base = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::Base);
    QColor clear = base;
    clear.setAlpha(0);
    QPainter painter(this);
    const QRect mark(area.right() + 1 - markWidth, rect().top(), markWidth + 2, rect().height());
    const QRect fade(mark.left() - fadeWidth, mark.top(), fadeWidth, mark.height());
    painter.setClipRect(area.adjusted(0, 0, 2, 0));
    QLinearGradient gradient(fade.topLeft(), fade.topRight());
    gradient.setColorAt(0, clear);
    gradient.setColorAt(1, base);
    painter.fillRect(fade, gradient);
    painter.fillRect(mark, base);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(mark.left(), area.top(), markWidth, area.height()),
                     Qt::AlignCenter, more);
}

void TEdit::UpdateHint() {
    setToolTip(Cut() ? text() : QString());
}

void TEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    UpdateHint();
}

void TEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateHint();
}

void TEdit::ShowWholeText() {
    if (Cut())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), text(), this);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // From the keyboard the whole text shows as a hint, as the pointer
    // resting on the box shows it. Tab's release would take a hint shown at
    // its press away again, so the hint waits for it.
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        HintOnRelease_ = true;
        break;
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        ShowWholeText();
        break;
    default:
        break;
    }
}

void TEdit::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (std::exchange(HintOnRelease_, false))
        ShowWholeText();
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    HintOnRelease_ = false;
    if (QToolTip::isVisible() && QToolTip::text() == text())
        QToolTip::hideText();
    QLineEdit::focusOutEvent(event);
}
