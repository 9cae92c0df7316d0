// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QTranslator;

// Qt's own German texts (the entries' context menu, for one) from the
// translations in `directory`, or null where they cannot be read: then Qt
// speaks its own English and nothing else changes.
std::unique_ptr<QTranslator> GermanQtTexts(const QString& directory);

// Where Qt keeps its translations on this system.
QString QtTranslationsDirectory();
