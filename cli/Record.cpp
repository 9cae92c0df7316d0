// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Record.h"
#include "cli/ToChars.h"

#include <array>
#include <charconv>

namespace ostavel::cli {

namespace {

void appendShortestDouble(std::string& text, double value) {
    std::array<char, 64> buffer;
    const auto result = to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    text.append(buffer.data(), result.ptr);
}

std::string shortestDouble(double value) {
    std::string text;
    appendShortestDouble(text, value);
    return text;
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
    std::string line;
    AppendBatchRecord(line, result, exact);
    return line;
}

void AppendBatchRecord(std::string& line, const CaseResult& result, bool exact) {
    switch (result.kind) {
    case CaseResult::Kind::Computed:
        line += "ok\t";
        line += result.days;
        line += '\t';
        line += result.zinsertrag;
        line += '\t';
        line += result.rendite;
        if (exact) {
            line += '\t';
            appendShortestDouble(line, result.endkapital);
            line += '\t';
            line += FormatExtendedExact(result.exactZinsertrag);
            line += '\t';
            line += FormatExtendedExact(result.exactRendite);
        }
        return;
    case CaseResult::Kind::Warned:
        line += "warning\t";
        line += std::to_string(static_cast<int>(result.warning));
        line += '\t';
        line += result.message;
        return;
    case CaseResult::Kind::Failed:
        break;
    }
    line += "error\t";
    line += result.message;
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
