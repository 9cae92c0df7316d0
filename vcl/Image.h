// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

// A picture at its natural size at the top-left corner (on a screen of a
// higher density, each of its pixels a square of whole device pixels); the
// rest of the control shows what is behind it. A click does nothing. With ShowHint, its
// Hint shows once the pointer has rested on it for HintPause ms and goes after
// HintHidePause ms or when the pointer leaves.
class TImage : public QWidget {
    Q_OBJECT
    // The form description names the bitmap (a resource, ":/..."), which is
    // read as it is set.
    Q_PROPERTY(QString Picture READ PictureName WRITE SetPictureName)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
public:
    static constexpr int HintPause = 500;
    static constexpr int HintHidePause = 2500;

    explicit TImage(QWidget* parent = nullptr);

    QPixmap Picture() const { return Picture_; }
    void SetPicture(const QPixmap& picture);
    QString PictureName() const { return PictureName_; }
    // Reads the Windows bitmap of that name (vcl/Graphics.h).
    void SetPictureName(const QString& name);

    QString Hint() const { return Hint_; }
    void SetHint(const QString& hint) { Hint_ = hint; }

    bool ShowHint() const { return ShowHint_; }

    // How many device pixels wide and high one pixel of the picture is drawn
    // at a scale factor: a whole number, so that the picture stays crisp.
    static int PixelSize(qreal scale);
    void SetShowHint(bool show) { ShowHint_ = show; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowHintNow();

    QPixmap Picture_;
    QString PictureName_;
    QString Hint_;
    bool ShowHint_ = false;
    bool Hovered_ = false;
    QTimer HintTimer_;
};
