// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/Classes.h"
#include "vcl/Placement.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>
#include <vector>

// The edges of its parent a control keeps its distance to.
enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = int;
inline constexpr TAnchors DefaultAnchors = akLeft | akTop;

// A control's anchors as its description states them (the dynamic property
// "Anchors", e.g. "akRight|akBottom"); akLeft|akTop when it states none.
TAnchors AnchorsOf(const QWidget* control);

// A top-level window whose controls are built from a form description.
// The owner destroys it. It is centred on the primary screen, frame and all,
// just before it is first shown (see FrameBeforeShowing), gives the focus to its first control in
// tab order when first activated, keeps anchored controls at their distances to the edges and never
// shows scroll bars.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    TComponent* Owner() const { return Owner_; }

    // Makes the window visible and active.
    void Show();

protected:
    // Completes the controls once the description has been read: character
    // heights in pixels at the description's 96 pixels per inch, and the
    // anchored controls' distances to the edges of the designed client area.
    // The window's own font, given before its controls, takes effect here
    // (or, without Loaded, when the window is first shown).
    void Loaded();

    void setVisible(bool visible) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FocusFirstControl();
    void TakeDesignedFont();

    struct Anchored {
        QWidget* Control;
        TAnchors Anchors;
        QRect Designed;
    };

    TComponent* Owner_;
    QSize DesignedClient_;
    std::vector<Anchored> Anchored_;
    CentredPlacement Placement_;
    bool Activated_ = false;
    // The window's own font as the description gives it, held back until
    // Loaded (see event).
    std::optional<QFont> DesignedFont_;
    bool Loaded_ = false;
};
