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
    // Shown from the first character, the end is hidden; scrolled, it is
    // hidden while the position at the right edge is not the end.
    return PositionAt(TextArea().left()) == 0 || PositionAt(TextArea().right()) < text().size();
}

bool TEdit::GoesOnLeft() const {
    return Cut() && PositionAt(TextArea().left()) > 0;
}

int TEdit::PositionAt(int x) const {
    // (Qt's lookup is not const, though it changes nothing.)
    return const_cast<TEdit*>(this)->cursorPositionAt(QPoint(x, TextArea().center().y()));
}

void TEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    const bool left = GoesOnLeft();
    const bool right = GoesOnRight();
    if (!left && !right)
        return;
    // An ellipsis at each edge where the text goes on, on the box's
    // background, after a short fade of the text into it.
    const QRect area = TextArea();
    const QString more = QStringLiteral("\u2026");
    const int markWidth = fontMetrics().horizontalAdvance(more) + 2;
    const int fadeWidth = std::min(area.width() / 4, fontMetrics().averageCharWidth() * 2);
    const QColor base =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base);
    QColor clear = base;
    clear.setAlpha(0);
    QPainter painter(this);
    painter.setClipRect(area.adjusted(-2, 0, 2, 0));
    painter.setPen(palette().color(QPalette::Text));
    const auto markAt = [&](QRect mark, QRect fade, bool fadesRight) {
        QLinearGradient gradient(fade.topLeft(), fade.topRight());
        gradient.setColorAt(fadesRight ? 0 : 1, clear);
        gradient.setColorAt(fadesRight ? 1 : 0, base);
        painter.fillRect(fade, gradient);
        painter.fillRect(mark, base);
        painter.drawText(
            QRect(mark.left() + (fadesRight ? 0 : 2), area.top(), markWidth, area.height()),
            Qt::AlignCenter, more);
    };
    if (right) {
        const QRect mark(area.right() + 1 - markWidth, rect().top(), markWidth + 2,
                         rect().height());
        markAt(mark, QRect(mark.left() - fadeWidth, mark.top(), fadeWidth, mark.height()), true);
    }
    if (left) {
        const QRect mark(area.left() - 2, rect().top(), markWidth + 2, rect().height());
        markAt(mark, QRect(mark.right() + 1, mark.top(), fadeWidth, mark.height()), false);
    }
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
    // Qt selects the whole text with the caret at its end, which scrolls a
    // long text to its end: the box would show digits that read as another
    // number. The same selection with the caret at the start keeps the start
    // in view.
    if (Cut() && selectedText() == text())
        setSelection(int(text().size()), -int(text().size()));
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
    // Left, a long text shows its start again, whatever the caret was moved
    // to (not while the box's own menu or another window has the focus).
    if (Cut() && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::ActiveWindowFocusReason)
        setCursorPosition(0);
}
