// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// The format settings of the user's locale that number texts use. The decimal
// separator is read when first asked for and again whenever the application
// is told that the system's settings changed (QEvent::LocaleChange).
class TFormatSettings : public QObject {
    Q_OBJECT
public:
    // The one instance; needs the application object to exist.
    static TFormatSettings& Instance();

    // The first character of the locale's decimal separator; '.' if it has none.
    char32_t DecimalSeparator() const { return DecimalSeparator_; }

    // Reads the settings again; emits Changed when they differ.
    void Reload();

signals:
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFormatSettings();
    char32_t DecimalSeparator_ = U'.';
};

// The decimal separator in force.
inline char32_t DecimalSeparator() {
    return TFormatSettings::Instance().DecimalSeparator();
}
