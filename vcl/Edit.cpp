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
#include <QMenu>

#include <algorithm>

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    InstallAccessibility();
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
    menu->popup(event->globalPos());
}
