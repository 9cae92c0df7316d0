// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>

QString CaptionOf(const QWidget* control) {
    const QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return {};
    const auto labels = parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (const QLabel* label : labels)
        if (label->buddy() == control)
            return label->text();
    return {};
}

namespace {

// The controls are known here by their class names and properties only: they
// install this, so this does not include them.

// Set while Qt's own interface of a control is made, so that the factory
// below leaves that control to Qt.
bool MakingQtsOwn = false;

// Qt's own interface of an edit box or a list, with what the platform adds
// to it; everything else is Qt's.
class TAmended : public QAccessibleInterface,
                 public QAccessibleTextInterface,
                 public QAccessibleEditableTextInterface,
                 public QAccessibleActionInterface {
public:
    explicit TAmended(QAccessibleInterface* own) : Own_(own), OwnId_(QAccessible::uniqueId(own)) {}
    ~TAmended() override { QAccessible::deleteAccessibleInterface(OwnId_); }

    bool isValid() const override { return Own_->isValid(); }
    QObject* object() const override { return Own_->object(); }
    QWindow* window() const override { return Own_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        return Own_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return Own_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return Own_->childAt(x, y); }
    QAccessibleInterface* parent() const override { return Own_->parent(); }
    QAccessibleInterface* child(int index) const override { return Own_->child(index); }
    int childCount() const override { return Own_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return Own_->indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override { return Own_->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { Own_->setText(t, text); }
    QRect rect() const override { return Own_->rect(); }
    QAccessible::Role role() const override { return Own_->role(); }
    QAccessible::State state() const override { return Own_->state(); }
    QColor foregroundColor() const override { return Own_->foregroundColor(); }
    QColor backgroundColor() const override { return Own_->backgroundColor(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        void* own = Own_->interface_cast(type);
        if (!own)
            return nullptr;
        switch (type) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        case QAccessible::ActionInterface:
            return static_cast<QAccessibleActionInterface*>(this);
        default:
            return own;
        }
    }

    // Text
    void selection(int index, int* start, int* end) const override {
        Own_->textInterface()->selection(index, start, end);
    }
    int selectionCount() const override { return Own_->textInterface()->selectionCount(); }
    void addSelection(int start, int end) override {
        Own_->textInterface()->addSelection(start, end);
    }
    void removeSelection(int index) override { Own_->textInterface()->removeSelection(index); }
    void setSelection(int index, int start, int end) override {
        Own_->textInterface()->setSelection(index, start, end);
    }
    int cursorPosition() const override { return Own_->textInterface()->cursorPosition(); }
    void setCursorPosition(int position) override {
        Own_->textInterface()->setCursorPosition(position);
    }
    QString text(int start, int end) const override {
        return Own_->textInterface()->text(start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return Own_->textInterface()->textBeforeOffset(offset, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return Own_->textInterface()->textAfterOffset(offset, boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return Own_->textInterface()->textAtOffset(offset, boundary, start, end);
    }
    int characterCount() const override { return Own_->textInterface()->characterCount(); }
    QRect characterRect(int offset) const override {
        return Own_->textInterface()->characterRect(offset);
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Own_->textInterface()->offsetAtPoint(point);
    }
    void scrollToSubstring(int start, int end) override {
        Own_->textInterface()->scrollToSubstring(start, end);
    }
    QString attributes(int offset, int* start, int* end) const override {
        // Qt 6.4 gives a line edit's runs of attributes as empty ranges
        // (offset to offset); a screen reader that reads by runs then loses
        // the last character ("1,0" for "1,00"). The box has one run, all of
        // its text, without attributes of its own.
        const QString own = Own_->textInterface()->attributes(offset, start, end);
        if (*end <= *start && offset >= 0 && offset < characterCount()) {
            *start = 0;
            *end = characterCount();
        }
        return own;
    }

    // Editable text
    void deleteText(int start, int end) override {
        Own_->editableTextInterface()->deleteText(start, end);
    }
    void insertText(int offset, const QString& text) override {
        Own_->editableTextInterface()->insertText(offset, text);
    }
    void replaceText(int start, int end, const QString& text) override {
        Own_->editableTextInterface()->replaceText(start, end, text);
    }

    // Actions
    QStringList actionNames() const override { return Own_->actionInterface()->actionNames(); }
    QString localizedActionName(const QString& name) const override {
        return Own_->actionInterface()->localizedActionName(name);
    }
    QString localizedActionDescription(const QString& name) const override {
        return Own_->actionInterface()->localizedActionDescription(name);
    }
    void doAction(const QString& name) override { Own_->actionInterface()->doAction(name); }
    QStringList keyBindingsForAction(const QString& name) const override {
        return Own_->actionInterface()->keyBindingsForAction(name);
    }

protected:
    QWidget* Widget() const { return static_cast<QWidget*>(Own_->object()); }

private:
    QAccessibleInterface* Own_;
    QAccessible::Id OwnId_;
};

class TEditAccessible : public TAmended {
public:
    using TAmended::TAmended;

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && Widget()->accessibleName().isEmpty()) {
            // The typing field of a list speaks for its list.
            if (auto* list = qobject_cast<QComboBox*>(Widget()->parentWidget()))
                return QAccessible::queryAccessibleInterface(list)->text(t);
        }
        return TAmended::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = TAmended::state();
        const auto* edit = static_cast<const QLineEdit*>(Widget());
        state.editable = !edit->isReadOnly();
        // The focus lies with the widget that holds it, not also with the
        // typing field whose focus its list takes.
        state.focused = QApplication::focusWidget() == edit;
        return state;
    }
};

// The text of a list without a typing field: the chosen entry, read-only.
// Qt gives such a list no text, so a screen reader has no value to read.
class TChosenText : public QAccessibleTextInterface {
public:
    explicit TChosenText(const QComboBox* list) : List_(list) {}

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        return Text().mid(start, std::max(0, end - start));
    }
    int characterCount() const override { return int(Text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        // One run without attributes, the whole text.
        *start = 0;
        *end = offset >= 0 && offset < characterCount() ? characterCount() : offset;
        return {};
    }

private:
    QString Text() const { return List_->currentText(); }

    const QComboBox* List_;
};

class TComboBoxAccessible : public TAmended {
public:
    explicit TComboBoxAccessible(QAccessibleInterface* own)
        : TAmended(own), Chosen_(static_cast<QComboBox*>(own->object())) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && !List()->isEditable())
            return static_cast<QAccessibleTextInterface*>(&Chosen_);
        return TAmended::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = TAmended::state();
        state.editable = static_cast<const QComboBox*>(Widget())->isEditable();
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return List()->currentText();
        if (t == QAccessible::Name) {
            // Qt names a list on Linux by the entry it shows; its name is its
            // caption, the entry its value.
            if (!Widget()->accessibleName().isEmpty())
                return Widget()->accessibleName();
            const QString caption = CaptionOf(Widget());
            if (!caption.isEmpty())
                return caption;
        }
        return TAmended::text(t);
    }

private:
    const QComboBox* List() const { return static_cast<const QComboBox*>(Widget()); }

    TChosenText Chosen_;
};

// A form: a frame, whose decorative children a screen reader does not see.
class TFormAccessible : public QAccessibleWidget {
public:
    explicit TFormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return int(Shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = Shown();
        return index >= 0 && index < shown.size()
                   ? QAccessible::queryAccessibleInterface(shown[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        return int(Shown().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QList<QWidget*> Shown() const {
        QList<QWidget*> shown;
        const auto children = widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* w : children)
            if (!w->isWindow() && !w->isHidden() && !w->inherits("TBevel"))
                shown << w;
        return shown;
    }
};

// A picture: an image, described by its hint.
class TImageAccessible : public QAccessibleWidget {
public:
    explicit TImageAccessible(QWidget* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            return widget()->property("Hint").toString();
        return QAccessibleWidget::text(t);
    }
};

// What a window announces: a notification that only a screen reader sees.
// It belongs to the window's accessible tree by its parent, but is not one of
// the window's children, so the tree and the focus stay as they are.
class TAnnouncement : public QAccessibleInterface {
public:
    explicit TAnnouncement(QWidget* window) : Window_(window) {}

    bool isValid() const override { return !Window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Window_ ? Window_->windowHandle() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return Window_ ? QAccessible::queryAccessibleInterface(Window_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? Text_ : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

    void Say(const QString& text) {
        Text_ = text;
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

private:
    QPointer<QWidget> Window_;
    QString Text_;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (MakingQtsOwn || !object || !object->isWidgetType())
        return nullptr;
    const auto qtsOwn = [object] {
        MakingQtsOwn = true;
        QAccessibleInterface* own = QAccessible::queryAccessibleInterface(object);
        MakingQtsOwn = false;
        return own;
    };
    if (className == QLatin1String("TForm"))
        return new TFormAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("TImage"))
        return new TImageAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("TEdit")) {
        QAccessibleInterface* own = qtsOwn();
        return own ? new TEditAccessible(own) : nullptr;
    }
    if (className == QLatin1String("TComboBox")) {
        QAccessibleInterface* own = qtsOwn();
        if (!own)
            return nullptr;
        return new TComboBoxAccessible(own);
    }
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void Announce(QWidget* window, const QString& text) {
    if (!window || !QAccessible::isActive())
        return;
    window = window->window();
    // One notification for each window, for as long as the window lives.
    static QHash<QWidget*, QAccessible::Id> announcements;
    auto found = announcements.find(window);
    if (found == announcements.end()) {
        auto* announcement = new TAnnouncement(window);
        found = announcements.insert(window, QAccessible::registerAccessibleInterface(announcement));
        QObject::connect(window, &QObject::destroyed, [window] {
            QAccessible::deleteAccessibleInterface(announcements.take(window));
        });
    }
    static_cast<TAnnouncement*>(QAccessible::accessibleInterface(*found))->Say(text);
}

namespace {

// A choice made with the keys in a closed list, read out: a screen reader
// hears what a list shows as the focus meets its entry, and Qt tells it of
// such a choice only as a change of the list's name, which a reader drops
// (the name is the caption). So the chosen entry of the list's popup is
// announced as the reader's point of regard, as when the popup is open; the
// keyboard focus stays in the list. Choices made in the open popup are heard
// there already.
class TChoiceTeller : public QObject {
public:
    explicit TChoiceTeller(QComboBox* list) : QObject(list) { list->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* list = static_cast<QComboBox*>(watched);
            const int before = list->currentIndex();
            // Told once the key has done its work.
            QTimer::singleShot(0, this, [list, before] {
                if (list->currentIndex() != before)
                    Tell(list);
            });
        }
        return false;
    }

private:
    static void Tell(QComboBox* list) {
        const int index = list->currentIndex();
        if (index < 0 || list->isEditable() || !list->hasFocus() || list->view()->isVisible() ||
            !QAccessible::isActive())
            return;
        QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(list->view());
        QAccessibleInterface* entry = popup ? popup->child(index) : nullptr;
        if (!entry)
            return;
        QAccessibleEvent chosen(entry, QAccessible::Focus);
        QAccessible::updateAccessibility(&chosen);
    }
};

} // namespace

void TellChoices(QComboBox* list) {
    new TChoiceTeller(list);
}
