// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/ComboBox.h"

#include "vcl/Accessible.h"
#include "vcl/Edit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

// The lists' drop button is as narrow as the system's scroll-bar arrows, so
// that a typing field of the window's width holds five digits whole.
class TListStyle : public QProxyStyle {
public:
    static constexpr int DropButtonWidth = 14;

    explicit TListStyle(const QString& base) : QProxyStyle(base) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control != CC_ComboBox || (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField))
            return rect;
        const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
        if (arrow.width() <= DropButtonWidth)
            return rect;
        const int gained = arrow.width() - DropButtonWidth;
        const bool rightToLeft = option->direction == Qt::RightToLeft;
        if (part == SC_ComboBoxArrow)
            return rightToLeft ? rect.adjusted(0, 0, -gained, 0) : rect.adjusted(gained, 0, 0, 0);
        return rightToLeft ? rect.adjusted(-gained, 0, 0, 0) : rect.adjusted(0, 0, gained, 0);
    }
};

QStyle* ListStyle() {
    // One for all lists, made on the application's style, living as long as
    // the application.
    static QPointer<QStyle> style;
    if (!style) {
        style = new TListStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

// A completer that completes nothing, one for all lists. QComboBox gives a
// typing field without a completer one of its own, which the list would only
// throw away (completion is the list's own, see Complete); a field holding
// this one when it is set keeps Qt from building it.
QCompleter* NoCompleter() {
    static QPointer<QCompleter> completer;
    if (!completer)
        completer = new QCompleter(qApp);
    return completer;
}

} // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    InstallAccessibility();
    TellChoices(this);
    setStyle(ListStyle());
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    SetStyle(csDropDown);
    connect(this, &QComboBox::currentIndexChanged, this, &TComboBox::ShowChosenRow);
    connect(this, &QComboBox::currentTextChanged, this, &TComboBox::ShowChosenRow);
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
            edit->setCompleter(NoCompleter());
            setLineEdit(edit);
            setCompleter(nullptr); // completion is ours, not Qt's
            edit->SetText(shown);
            FitTypingField();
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

bool TComboBox::event(QEvent* event) {
    const bool handled = QComboBox::event(event);
    // Qt lays the typing field out again on these; it then ends under the
    // drop button, so the field is fitted once more.
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
        FitTypingField();
        break;
    default:
        break;
    }
    return handled;
}

void TComboBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    FitTypingField();
}

void TComboBox::FitTypingField() {
    QLineEdit* edit = lineEdit();
    if (!edit)
        return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect button =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    QRect field = edit->geometry();
    if (layoutDirection() == Qt::RightToLeft)
        field.setLeft(std::max(field.left(), button.right() + 1));
    else
        field.setRight(std::min(field.right(), button.left() - 1));
    if (field != edit->geometry())
        edit->setGeometry(field);
}

void TComboBox::showPopup() {
    QComboBox::showPopup();
    if (QWidget* popup = view()->window(); popup != window())
        popup->installEventFilter(this);
}

void TComboBox::ShowChosenRow() {
    // While the popup is closed, a screen reader finds the entry shown as the
    // one row selected in the list, and no row as the current one (that would
    // claim the focus).
    QItemSelectionModel* rows = view()->selectionModel();
    if (!rows || view()->isVisible())
        return;
    rows->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    const QModelIndex chosen = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    if (chosen.isValid() && itemText(currentIndex()) == currentText())
        rows->select(chosen, QItemSelectionModel::ClearAndSelect);
    else
        rows->clearSelection();
}

bool TComboBox::eventFilter(QObject* watched, QEvent* event) {
    // However the popup closes, the closed list has no current row: a screen
    // reader would otherwise find the row last chosen still holding the focus.
    // Only once the popup has said which row was chosen, which it does after
    // it has hidden.
    if (event->type() == QEvent::Hide && watched == view()->window() && watched != window()) {
        QMetaObject::invokeMethod(this, &TComboBox::ShowChosenRow, Qt::QueuedConnection);
    }
    return QComboBox::eventFilter(watched, event);
}

void TComboBox::paintEvent(QPaintEvent* event) {
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // Drawn as the lists with a typing field are: a field in the window colour
    // with the drop button beside it, the chosen entry in the field.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.editable = true;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.editable = false;
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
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
