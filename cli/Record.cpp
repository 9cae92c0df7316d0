// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Record.h"
#include "cli/ToChars.h"

#include <array>
#include <charconv>

namespace ostavel::cli {

namespace {

std::string shortestDouble(double value) {
    std::array<char, 64> buffer;
    const auto result = to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

} // namespace

std::vector<Field> ComputedFields(const CaseResult& result, bool exact) {
    std::vector<Field> fields{
        {"Anlagedauer", result.days},
        {"Zinsertrag", result.zinsertrag},
        {"Rendite", result.rendite},
    };
    if (exact) {
        fields.push_back({"Endkapital", shortestDouble(result.endkapital)});
        fields.push_back({"Zinsertrag exakt", FormatExtendedExact(result.exactZinsertrag)});
        fields.push_back({"Rendite exakt", FormatExtendedExact(result.exactRendite)});
    }
    return fields;
}

std::string BatchRecord(const CaseResult& result, bool exact) {
    switch (result.kind) {
    case CaseResult::Kind::Computed: {
        std::string line = "ok";
        for (const Field& field : ComputedFields(result, exact))
            line += "\t" + field.value;
        return line;
    }
    case CaseResult::Kind::Warned:
        return "warning\t" + std::to_string(static_cast<int>(result.warning)) + "\t" +
               result.message;
    case CaseResult::Kind::Failed:
        break;
    }
    return "error\t" + result.message;
}

std::string SingleCaseRecord(const CaseResult& result, bool exact, std::string_view lineEnd) {
    std::string lines;
    for (const Field& field : ComputedFields(result, exact)) {
        lines += field.name;
        lines += ": ";
        lines += field.value;
        lines += lineEnd;
    }
    return lines;
}

} // namespace ostavel::cli
