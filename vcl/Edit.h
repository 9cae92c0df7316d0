// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// An edit box. MaxLength limits what the user can type (0: no limit); text set
// by the program is held whole, however long, and shows from its first
// character, the caret in front of it. A read-only box still takes the focus
// and lets its text be selected and copied.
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool Fits(qsizetype inserted) const;
    void PasteWithinLimit();

    int MaxLength_ = 0;
};
