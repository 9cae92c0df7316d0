#pragma once

#include "Classes.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

// Where a window of the given outer size goes to stand centred on the primary
// screen: (screen - outer) / 2 in each direction, truncated, never negative.
QPoint CentredOnPrimaryScreen(QSize outer);
QPoint CentredOn(QRect screen, QSize outer);

// The edges of its parent a control keeps its distance to.
enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = int;
inline constexpr TAnchors DefaultAnchors = akLeft | akTop;

// A control's anchors as its description states them (the dynamic property
// "Anchors", e.g. "akRight|akBottom"); akLeft|akTop when it states none.
TAnchors AnchorsOf(const QWidget* control);

// A top-level window whose controls are built from a form description.
// The owner destroys it. It is centred on the primary screen just before it is
// first shown, gives the focus to its first control in tab order when first
// activated, keeps anchored controls at their distances to the edges, never
// shows scroll bars, and, as the application's main window, asks the
// application to terminate when closed.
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
    void Loaded();

    // Binds a reference to the control of that name; throws if there is none
    // of that class.
    template <class T> void Bind(T*& reference, const char* name) {
        reference = findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        if (!reference)
            MissingControl(name);
    }

    void setVisible(bool visible) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    [[noreturn]] static void MissingControl(const char* name);
    void FocusFirstControl();

    struct Anchored {
        QWidget* Control;
        TAnchors Anchors;
        QRect Designed;
    };

    TComponent* Owner_;
    QSize DesignedClient_;
    std::vector<Anchored> Anchored_;
    bool Placed_ = false;
    QSize PlacedWith_; // the outer size the first placement assumed
    bool Activated_ = false;
};
