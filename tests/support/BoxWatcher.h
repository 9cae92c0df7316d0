// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMessageBox>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// What a modal box showed before the test closed it.
struct SeenBox {
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QStringList Buttons;
    Qt::WindowModality Modality = Qt::NonModal;
    QPoint Position;
    QSize Size;
    Qt::WindowFlags Flags;
    QSize MinimumSize;
    QSize MaximumSize;
};

struct BoxHandling {
    // The key that closes each box; 0 for a mouse click on its first button.
    int CloseKey = 0;
    // Runs while a box is up, before it is closed.
    std::function<void()> WhileUp = {};
};

// Runs `action` and watches for modal message boxes meanwhile: notes what
// each one shows and closes it, as a person would.
QList<SeenBox> BoxesDuring(const std::function<void()>& action, const BoxHandling& handling = {});
