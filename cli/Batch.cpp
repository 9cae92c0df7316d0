// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Batch.h"

#include "cli/Case.h"
#include "cli/ExitCode.h"
#include "cli/Record.h"

#include <istream>
#include <ostream>
#include <vector>

namespace ostavel::cli {

namespace {

constexpr std::size_t FieldCount = 4;

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

} // namespace

std::string AnswerBatchLine(std::string_view line, const Options& options) {
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    const auto fields = splitFields(line);
    if (fields.size() != FieldCount)
        return "error\tZeile ungültig: vier durch TAB getrennte Texte erwartet, " +
               std::to_string(fields.size()) + " gefunden";
    return BatchRecord(RunCase(fields[0], fields[1], fields[2], fields[3], options.separator),
                       options.exact);
}

int RunBatch(std::istream& in, std::ostream& out, const Options& options,
             std::string_view lineEnd) {
    std::string line;
    while (std::getline(in, line))
        out << AnswerBatchLine(line, options) << lineEnd;
    out.flush();
    return ExitSuccess;
}

} // namespace ostavel::cli
