// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// An edit box. MaxLength limits what the user can type (0: no limit); text set
// by the program is held whole, however long, and shows from its first
// character, the caret in front of it. A read-only box still takes the focus
// and lets its text be selected and copied.
//
// A text wider than the box shows a mark at each edge beyond which it goes on
// (an ellipsis on a fade; the text itself stays as it is), and the whole text
// as a hint on hover and when the box takes the keyboard focus. It shows its
// start when the box takes the focus with its text selected and again when
// the box loses the focus.
//
// Its context menu holds the standard entries and, after them, the actions
// the window has added to the box (QWidget::addAction).
class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
    explicit TEdit(QWidget* parent = nullptr);

    int MaxLength() const { return MaxLength_; }
    void SetMaxLength(int length) { MaxLength_ = length; }

    QString Text() const { return text(); }
    // Sets the text as the program does: the caret goes to its start, so that a
    // text wider than the box shows its first characters, not its last.
    void SetText(const QString& text);

    // Takes the keyboard focus with the whole text selected.
    void SetFocus();

    // Whether the text is wider than the box, so that part of it is hidden.
    bool Cut() const;
    // Whether the text goes on beyond the right edge as it was last drawn.
    bool GoesOnRight() const;
    // Whether the text begins before the left edge (scrolled by the caret).
    bool GoesOnLeft() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where the text is drawn, as QLineEdit lays it out.
    QRect TextArea() const;
    // The caret position nearest to x on the text's line.
    int PositionAt(int x) const;
    void UpdateHint();
    void ShowWholeText();

    bool Fits(qsizetype inserted) const;
    void PasteWithinLimit();

    int MaxLength_ = 0;
    bool HintOnRelease_ = false;
};
