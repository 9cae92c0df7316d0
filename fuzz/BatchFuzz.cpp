// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The batch mode of ostavel-calc on any input: one output line for every
// input line, each well formed and saying what the calculate command says
// for that line's four texts.

#include "Fuzz.h"

#include "cli/Batch.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string_view> split(std::string_view s, char mark) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = s.find(mark, start);
        parts.push_back(s.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

bool isExactExtended(std::string_view s) { // printf's %.20Le
    std::size_t i = s.starts_with('-') ? 1 : 0;
    if (s.size() < i + 26 || !reference::isDigit(s[i]) || s[i + 1] != '.')
        return false;
    for (std::size_t k = i + 2; k < i + 22; ++k)
        if (!reference::isDigit(s[k]))
            return false;
    const std::string_view exponent = s.substr(i + 22);
    return exponent.size() >= 4 && exponent[0] == 'e' &&
           (exponent[1] == '+' || exponent[1] == '-') && reference::allDigits(exponent.substr(2));
}

void checkLine(std::string_view line, std::string_view answer,
               const ostavel::cli::Options& options) {
    const std::string what =
        "line [" + std::string(line) + "] answered [" + std::string(answer) + "]";
    FUZZ_CHECK(answer.find('\n') == std::string_view::npos, what);
    FUZZ_CHECK(answer == ostavel::cli::AnswerBatchLine(line, options), what);

    std::string_view input = line;
    if (input.ends_with('\r'))
        input.remove_suffix(1);
    const auto texts = split(input, '\t');
    const auto fields = split(answer, '\t');
    if (texts.size() != 4) {
        FUZZ_CHECK(fields[0] == "error" && fields.size() == 2, what);
        return;
    }
    const reference::Expected want =
        reference::expectCommand(texts[0], texts[1], texts[2], texts[3], options.separator);
    switch (want.kind) {
    case reference::Expected::Kind::Overflow:
        FUZZ_CHECK(answer == "error\tGleitkommaüberlauf.", what);
        return;
    case reference::Expected::Kind::Warned:
        FUZZ_CHECK(answer == "warning\t" + std::to_string(static_cast<int>(want.warning)) + "\t" +
                                 reference::warningMessage(want.warning),
                   what);
        return;
    case reference::Expected::Kind::Computed:
        break;
    }
    FUZZ_CHECK(fields.size() == (options.exact ? 7u : 4u) && fields[0] == "ok", what);
    FUZZ_CHECK(fields[1] == ostavel::IntToStr(want.days), what);
    FUZZ_CHECK(fields[2] == want.zinsertrag && fields[3] == want.rendite, what);
    FUZZ_CHECK(reference::hasResultShape(fields[2], options.separator), what);
    FUZZ_CHECK(reference::hasResultShape(fields[3], options.separator), what);
    if (!options.exact)
        return;
    // Endkapital: the shortest text that reads back as the same double.
    double endkapital = 0;
    const auto parsed =
        std::from_chars(fields[4].data(), fields[4].data() + fields[4].size(), endkapital);
    FUZZ_CHECK(parsed.ec == std::errc() && parsed.ptr == fields[4].data() + fields[4].size(), what);
    FUZZ_CHECK(endkapital == want.result.Endkapital, what);
    char shortest[64];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, endkapital);
    FUZZ_CHECK(std::string_view(shortest, static_cast<std::size_t>(written.ptr - shortest)) ==
                   fields[4],
               what);
    // 21 significant digits bring an extended value back exactly.
    FUZZ_CHECK(isExactExtended(fields[5]) && isExactExtended(fields[6]), what);
    FUZZ_CHECK(std::strtold(std::string(fields[5]).c_str(), nullptr) ==
                   x87::toLongDouble(want.result.Zinsertrag),
               what);
    FUZZ_CHECK(std::strtold(std::string(fields[6]).c_str(), nullptr) ==
                   x87::toLongDouble(want.result.Rendite),
               what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::initOnce();
    if (size < 2)
        return 0;
    ostavel::cli::Options options;
    options.separator = fuzz::takeSeparator(data, size);
    // The program takes only printable separators (a control character
    // would break its lines and fields).
    if (options.separator < 0x20 || options.separator == 0x7F || size == 0)
        return 0;
    options.exact = (data[0] & 1) != 0;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

    std::istringstream in(input);
    std::ostringstream out;
    const int exitCode = ostavel::cli::RunBatch(in, out, options);
    FUZZ_CHECK(exitCode == 0, input);

    // std::getline's lines: a last line without its newline still counts.
    std::vector<std::string_view> lines = split(input, '\n');
    if (lines.back().empty())
        lines.pop_back();
    // A byte-order mark is skipped at the very start only.
    if (!lines.empty() && lines.front().starts_with("\xEF\xBB\xBF"))
        lines.front().remove_prefix(3);
    const std::string output = out.str();
    FUZZ_CHECK(output.empty() || output.back() == '\n', output);
    std::vector<std::string_view> answers = split(output, '\n');
    answers.pop_back(); // after the last newline
    FUZZ_CHECK(answers.size() == lines.size(), std::to_string(lines.size()) + " lines, " +
                                                   std::to_string(answers.size()) + " answers");
    for (std::size_t k = 0; k < lines.size(); ++k)
        checkLine(lines[k], answers[k], options);
    return 0;
}
