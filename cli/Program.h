// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/NumberText.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace ostavel::cli {

// ostavel-calc behind its command line: `args` with the program name first,
// `localeSeparator` unless --separator says otherwise, every line of text
// ended by `lineEnd`. A failed read or write of `in` or `out` that throws
// StreamError ends the program with its reason. Returns the exit code.
int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
         std::ostream& err, DecimalSeparator localeSeparator, std::string_view lineEnd = "\n");

// The texts of --help and --version, lines ended by '\n'.
extern const std::string UsageText;
std::string VersionText();

} // namespace ostavel::cli
