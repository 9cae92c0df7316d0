// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Options.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace ostavel::cli {

// The answer line (without line end) for one input line of the batch mode:
// four TAB-separated texts, a trailing CR dropped.
std::string AnswerBatchLine(std::string_view line, const Options& options);

// Answers every line of `in`, each answer ended by `lineEnd`; a bad line
// never stops the batch. Returns the exit code.
int RunBatch(std::istream& in, std::ostream& out, const Options& options,
             std::string_view lineEnd = "\n");

} // namespace ostavel::cli
