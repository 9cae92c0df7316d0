// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/Form.h"

#include "vcl/Accessible.h"
#include "vcl/Placement.h"

#include <QEvent>

#include <utility>

TAnchors AnchorsOf(const QWidget* control) {
    const QVariant stated = control->property("Anchors");
    if (!stated.isValid())
        return DefaultAnchors;
    TAnchors anchors = 0;
    // The kinds, apart by any of "|, []" (a set as written in a description
    // or in Pascal); split by hand, as a regular expression would bring its
    // whole engine into memory for this one line.
    QString kind;
    const auto take = [&] {
        if (kind == QLatin1String("akLeft"))
            anchors |= akLeft;
        else if (kind == QLatin1String("akTop"))
            anchors |= akTop;
        else if (kind == QLatin1String("akRight"))
            anchors |= akRight;
        else if (kind == QLatin1String("akBottom"))
            anchors |= akBottom;
        kind.clear();
    };
    for (const QChar c : stated.toString()) {
        if (QStringView(u"|,[] ").contains(c))
            take();
        else
            kind += c;
    }
    take();
    return anchors;
}

TForm::TForm(TComponent* AOwner) : QWidget(nullptr), Owner_(AOwner) {
    InstallAccessibility();
}

TForm::~TForm() = default;

void TForm::Show() {
    show();
    raise();
    activateWindow();
}

void TForm::TakeDesignedFont() {
    Loaded_ = true;
    if (std::optional<QFont> designed = std::exchange(DesignedFont_, std::nullopt))
        setFont(*designed);
}

void TForm::Loaded() {
    TakeDesignedFont();
    // The description gives character heights in points at 96 pixels per inch;
    // the window is laid out in pixels, so the fonts are too, whatever the
    // screen's density.
    const auto toPixels = [](QWidget* widget) {
        QFont font = widget->font();
        if (font.pointSizeF() > 0) {
            font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
            widget->setFont(font);
        }
    };
    toPixels(this);
    const auto controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls)
        if (control->testAttribute(Qt::WA_SetFont))
            toPixels(control);

    DesignedClient_ = size();
    Anchored_.clear();
    for (QWidget* control : controls) {
        const TAnchors anchors = AnchorsOf(control);
        if (anchors != DefaultAnchors)
            Anchored_.push_back({control, anchors, control->geometry()});
    }
}

void TForm::setVisible(bool visible) {
    // The window manager says what frame it will put around the window, so the
    // window is mapped where it stays.
    if (visible && !isVisible()) {
        TakeDesignedFont();
        Placement_.BeforeShowing(this);
    }
    QWidget::setVisible(visible);
}

bool TForm::event(QEvent* event) {
    if (event->type() == QEvent::FontChange && !Loaded_ && testAttribute(Qt::WA_SetFont)) {
        // The description gives the window a font that every control replaces
        // with its own. Each edit box lays its text out in the font it is
        // made in, before it is given its own; made in the window's font,
        // that would load a font never drawn. So the window takes its font
        // only once its controls have theirs (Loaded).
        DesignedFont_ = font();
        setFont(QFont());
        return true;
    }
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && !Activated_) {
        Activated_ = true;
        Placement_.Activated(this);
        FocusFirstControl();
    }
    return handled;
}

void TForm::FocusFirstControl() {
    // As a press of Tab would: the first control in tab order, its text selected.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled() &&
            w->window() == this && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (DesignedClient_.isEmpty())
        return;
    const int dx = width() - DesignedClient_.width();
    const int dy = height() - DesignedClient_.height();
    for (const Anchored& a : Anchored_) {
        QRect r = a.Designed;
        if (a.Anchors & akRight) {
            if (a.Anchors & akLeft)
                r.setWidth(r.width() + dx);
            else
                r.moveLeft(r.left() + dx);
        } else if (!(a.Anchors & akLeft)) {
            r.moveLeft(r.left() + dx / 2);
        }
        if (a.Anchors & akBottom) {
            if (a.Anchors & akTop)
                r.setHeight(r.height() + dy);
            else
                r.moveTop(r.top() + dy);
        } else if (!(a.Anchors & akTop)) {
            r.moveTop(r.top() + dy / 2);
        }
        a.Control->setGeometry(r);
    }
}
