// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/NumberText.h"

#include <string>
#include <string_view>
#include <vector>

// What ostavel-calc takes from the system it runs on; one source file per
// system implements it.
namespace ostavel::cli::system {

// The command line as UTF-8 words, the program name first.
std::vector<std::string> CommandLineWords(int argc, char** argv);

// The decimal separator of the user's locale: the first character of the
// locale's decimal separator, '.' where the locale gives none.
DecimalSeparator LocaleDecimalSeparator();

// Standard input and output carry bytes unchanged: the program writes its
// own line ends and drops a CR before LF itself. A console shows UTF-8.
void UseBinaryStandardStreams();

// The end of a line of text output on this system.
extern const std::string_view LineEnd;

} // namespace ostavel::cli::system
