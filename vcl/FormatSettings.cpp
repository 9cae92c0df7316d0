// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/FormatSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QPointer>

namespace {

// QLocale() is the user's locale: the program never sets a default locale of
// its own (tests do, to be independent of the machine they run on).
char32_t ReadDecimalSeparator() {
    const QList<uint> separator = QLocale().decimalPoint().toUcs4();
    return separator.isEmpty() ? U'.' : static_cast<char32_t>(separator.first());
}

} // namespace

TFormatSettings::TFormatSettings() : QObject(QCoreApplication::instance()) {
    DecimalSeparator_ = ReadDecimalSeparator();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

TFormatSettings& TFormatSettings::Instance() {
    static QPointer<TFormatSettings> instance;
    if (!instance)
        instance = new TFormatSettings; // owned by the application object
    return *instance;
}

void TFormatSettings::Reload() {
    const char32_t separator = ReadDecimalSeparator();
    if (separator == DecimalSeparator_)
        return;
    DecimalSeparator_ = separator;
    emit Changed();
}

bool TFormatSettings::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application sees every object's events; the system's
    // announcement is the one sent to the application itself.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        Reload();
    return false;
}
