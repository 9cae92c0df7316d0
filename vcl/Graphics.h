// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The window's pictures, read straight from their bytes: a Windows bitmap
// (TBitmap) and an icon (TIcon). Qt would read them through its image
// plugins, looking them all up (and the icon's type in the MIME database)
// before the window can show; these two formats are simple enough to read
// here. Uncompressed pictures of 1, 4, 8, 24 or 32 bits per pixel; anything
// else gives a null image.

// A .bmp file.
QImage ReadBitmap(const QByteArray& file);

// The largest image of a .ico file, its mask as transparency.
QImage ReadIcon(const QByteArray& file);

// The bytes of a file or resource (":/..."); empty where there is none.
QByteArray ReadWhole(const QString& name);
