// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QStringList>

class TEdit;

// A list with a typing field (csDropDown) or without one (csDropDownList).
//
// csDropDown: typing is limited to MaxLength characters; a typed character
// completes the text to the first entry that begins with it (see Complete);
// Backspace never completes; Enter inserts nothing and the entries never
// change. The list opens to at most DropDownCount rows.
//
// A screen reader names the list by its caption, whatever it shows (see
// vcl/Accessible.h). Both styles draw a field in the window colour with the
// drop button beside it; the typing field of csDropDown ends where the button
// begins.
//
// csDropDownList: typed characters gather into a search text, started afresh
// after a pause of IncrementalSearchPause ms, and choose the first entry that
// begins with it. Once an entry is chosen, none can be unchosen.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    enum TComboBoxStyle { csDropDown, csDropDownList };
    Q_ENUM(TComboBoxStyle)

    static constexpr int IncrementalSearchPause = 500;

private:
    Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    explicit TComboBox(QWidget* parent = nullptr);

    TComboBoxStyle Style() const { return Style_; }
    void SetStyle(TComboBoxStyle style);

    int MaxLength() const { return MaxLength_; }
    void SetMaxLength(int length);

    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int rows) { setMaxVisibleItems(rows); }

    // The entries. Replacing them keeps the text shown and the chosen entry.
    QStringList Items() const;
    void SetItems(const QStringList& items);

    // The text shown: in csDropDownList the chosen entry, or "" for none.
    QString Text() const { return currentText(); }
    // csDropDown: shows the text, whatever it is, and leaves the entries alone.
    // csDropDownList: chooses the entry of that text, or none.
    void SetText(const QString& text);

    // Takes the keyboard focus with the whole text selected.
    void SetFocus();

    // The typing field of csDropDown; null in csDropDownList.
    TEdit* Edit() const;

    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitTypingField();
    void ShowChosenRow();
    bool Complete(const QString& typed);
    void Search(const QString& typed);

    TComboBoxStyle Style_ = csDropDown;
    int MaxLength_ = 0;
    QString SearchText_;
    QElapsedTimer SinceLastSearchKey_;
};
