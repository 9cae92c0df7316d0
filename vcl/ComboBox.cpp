// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/ComboBox.h"

#include "vcl/Edit.h"

#include <QAbstractItemView>
#include <QKeyEvent>

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    SetStyle(csDropDown);
}

TEdit* TComboBox::Edit() const {
    return qobject_cast<TEdit*>(lineEdit());
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    Style_ = style;
    if (style == csDropDown) {
        if (!Edit()) {
            const QString shown = currentText();
            auto* edit = new TEdit(this);
            edit->SetMaxLength(MaxLength_);
            setLineEdit(edit);
            setCompleter(nullptr); // completion is ours, not Qt's
            edit->SetText(shown);
            NameTheTypingField();
        }
    } else {
        setEditable(false);
    }
}

void TComboBox::SetMaxLength(int length) {
    MaxLength_ = length;
    if (TEdit* edit = Edit())
        edit->SetMaxLength(length);
}

QStringList TComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}

void TComboBox::SetItems(const QStringList& items) {
    const QString shown = currentText();
    const int chosen = currentIndex();
    const int start = lineEdit() ? lineEdit()->selectionStart() : -1;
    const int selected = lineEdit() ? lineEdit()->selectionLength() : 0;
    const int cursor = lineEdit() ? lineEdit()->cursorPosition() : 0;
    {
        const QSignalBlocker quiet(this);
        clear();
        addItems(items);
        // Filling an empty list chooses its first entry; only the user chooses.
        setCurrentIndex(chosen < count() ? chosen : -1);
    }
    if (QLineEdit* edit = lineEdit()) {
        edit->setText(shown);
        if (start >= 0)
            edit->setSelection(start, selected);
        else
            edit->setCursorPosition(cursor);
    }
}

void TComboBox::SetText(const QString& text) {
    if (TEdit* edit = Edit())
        edit->SetText(text);
    else
        setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TComboBox::SetFocus() {
    setFocus(Qt::OtherFocusReason);
    if (QLineEdit* edit = lineEdit())
        edit->selectAll();
}

void TComboBox::NameTheTypingField() {
    // Qt names an editable combo box by its text ("360"); the focus lies in
    // its typing field, so that is where a screen reader looks for the name.
    if (QLineEdit* edit = lineEdit())
        edit->setAccessibleName(accessibleName());
}

bool TComboBox::event(QEvent* event) {
    // Polish comes before the first showing, after the description is read.
    if (event->type() == QEvent::Polish)
        NameTheTypingField();
    return QComboBox::event(event);
}

bool TComboBox::Complete(const QString& typed) {
    QLineEdit* edit = lineEdit();
    const QString search =
        (edit->hasSelectedText() ? edit->text().left(edit->selectionStart()) : edit->text()) +
        typed;
    for (int i = 0; i < count(); ++i) {
        const QString entry = itemText(i);
        if (entry.startsWith(search, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            edit->setText(search + entry.mid(search.size()));
            edit->setSelection(search.size(), edit->text().size() - search.size());
            return true;
        }
    }
    return false;
}

void TComboBox::Search(const QString& typed) {
    if (!SinceLastSearchKey_.isValid() || SinceLastSearchKey_.elapsed() >= IncrementalSearchPause)
        SearchText_.clear();
    SinceLastSearchKey_.start();
    SearchText_ += typed;
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(SearchText_, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            return;
        }
    }
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool character = typed.size() == 1 && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Escape:
        // Nothing to insert, nothing to choose; the window starts nothing either.
        if (!view()->isVisible()) {
            event->ignore();
            return;
        }
        break;
    default:
        break;
    }
    if (character && !isEditable()) {
        Search(typed);
        event->accept();
        return;
    }
    if (character && isEditable() && Complete(typed)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
