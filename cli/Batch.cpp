// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Batch.h"

#include "cli/Case.h"
#include "cli/ExitCode.h"
#include "cli/Record.h"

#include <array>
#include <istream>
#include <ostream>

namespace ostavel::cli {

namespace {

// The TAB-separated fields of a line: the first EntryCount of them, and how
// many there are in all.
struct Fields {
    EntryTexts texts;
    std::size_t count = 0;
};

Fields splitFields(std::string_view line) {
    Fields fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        const std::string_view field = line.substr(
            start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (fields.count < EntryCount)
            fields.texts[fields.count] = field;
        ++fields.count;
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// Appends the answer line for `line` to `answer`.
void appendAnswer(std::string& answer, std::string_view line, const Options& options) {
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    const Fields fields = splitFields(line);
    const CaseResult result = fields.count == EntryCount ? RunCase(fields.texts, options.separator)
                                                         : MalformedLine(fields.count);
    AppendRecord(answer, result, options.exact, Layout::Batch);
}

} // namespace

std::string AnswerBatchLine(std::string_view line, const Options& options) {
    std::string answer;
    appendAnswer(answer, line, options);
    return answer;
}

int RunBatch(std::istream& in, std::ostream& out, const Options& options,
             std::string_view lineEnd) {
    // Editors on Windows start a UTF-8 file with a byte-order mark.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    std::string line, answer; // kept from line to line, so that they allocate only to grow
    for (bool first = true; std::getline(in, line); first = false) {
        std::string_view text = line;
        if (first && text.starts_with(ByteOrderMark))
            text.remove_prefix(ByteOrderMark.size());
        answer.clear();
        appendAnswer(answer, text, options);
        answer += lineEnd;
        out.write(answer.data(), static_cast<std::streamsize>(answer.size()));
    }
    out.flush();
    return ExitSuccess;
}

} // namespace ostavel::cli
