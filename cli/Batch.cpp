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
    if (fields.size() != EntryCount)
        return "error\tZeile ungültig: " + std::to_string(EntryCount) +
               " durch TAB getrennte Texte erwartet, " + std::to_string(fields.size()) +
               " gefunden";
    return BatchRecord(RunCase(fields[0], fields[1], fields[2], fields[3], options.separator),
                       options.exact);
}

int RunBatch(std::istream& in, std::ostream& out, const Options& options,
             std::string_view lineEnd) {
    // Editors on Windows start a UTF-8 file with a byte-order mark.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    std::string line;
    for (bool first = true; std::getline(in, line); first = false) {
        std::string_view text = line;
        if (first && text.starts_with(ByteOrderMark))
            text.remove_prefix(ByteOrderMark.size());
        out << AnswerBatchLine(text, options) << lineEnd;
    }
    out.flush();
    return ExitSuccess;
}

} // namespace ostavel::cli
