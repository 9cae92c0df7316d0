// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/System.h"

#include <langinfo.h>
#include <locale.h>

namespace ostavel::cli::system {

const std::string_view LineEnd = "\n";

std::vector<std::string> CommandLineWords(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

DecimalSeparator LocaleDecimalSeparator() {
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return '.';
    const std::string_view radix = nl_langinfo_l(RADIXCHAR, user);
    DecimalSeparator separator = '.';
    // The first character; the locales a desktop uses write it in UTF-8.
    for (std::size_t length = 1; length <= 4 && length <= radix.size(); ++length) {
        if (auto c = SingleCharacter(radix.substr(0, length))) {
            separator = *c;
            break;
        }
    }
    freelocale(user);
    return separator;
}

void UseBinaryStandardStreams() {}

} // namespace ostavel::cli::system
