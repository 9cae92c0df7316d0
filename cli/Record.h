// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/Case.h"

#include <string>
#include <string_view>
#include <vector>

namespace ostavel::cli {

// One value of a computed case's answer, with the name single-case mode shows.
struct Field {
    std::string_view name;
    std::string value;
};

// The answer of a computed case, in order: the day count as written back,
// the interest earned and the yield as the window shows them, and with
// `exact` the end capital (the shortest text that reads back as the same
// double) and the two extended values with 21 significant digits.
std::vector<Field> ComputedFields(const CaseResult& result, bool exact);

// Batch mode's answer line (without its line end), fields separated by TAB:
// "ok" and the values, "warning", the number and the message, or "error" and
// the message.
std::string BatchRecord(const CaseResult& result, bool exact);

// BatchRecord appended to `line`.
void AppendBatchRecord(std::string& line, const CaseResult& result, bool exact);

// Single-case mode's answer of a computed case: "name: value" lines.
std::string SingleCaseRecord(const CaseResult& result, bool exact, std::string_view lineEnd);

} // namespace ostavel::cli
