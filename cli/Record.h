// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Case.h"

#include <string>
#include <string_view>

namespace ostavel::cli {

// How a case's answer is written: single-case mode gives each field a line
// of its own, "name: value" where the field has a name; batch mode gives the
// case one line, its kind ("ok", "warning", "error") and the fields after it,
// each after a TAB.
enum class Layout { SingleCase, Batch };

// Appends the answer to `result`; with `exact` a computed case has the end
// capital (the shortest text that reads back as the same double) and the two
// extended values with 21 significant digits as well. In single-case mode
// every line ends with `lineEnd`; a batch line gets no line end.
void AppendRecord(std::string& text, const CaseResult& result, bool exact, Layout layout,
                  std::string_view lineEnd = "\n");

// Appends a computed case's interest plan: the line of the column names, then
// a line for each row, fields separated by TAB, every line ended by
// `lineEnd`. The fields are the texts the window would write; with `exact`
// the capital is the shortest text that reads back as the same double and the
// two interest columns are the extended values with 21 significant digits.
void AppendPlan(std::string& text, const CaseResult& result, bool exact,
                DecimalSeparator separator, std::string_view lineEnd = "\n");

} // namespace ostavel::cli
