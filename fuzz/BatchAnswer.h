// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What ostavel-calc's batch mode must answer, line by line, by the rules
// (tests/support/Reference.h): the batch and main fuzz targets hold its
// output to it.

#include "Fuzz.h"

#include "cli/Options.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::vector<std::string_view> split(std::string_view s, char mark) {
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

inline bool isExactExtended(std::string_view s) { // printf's %.20Le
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

inline void checkBatchLine(std::string_view line, std::string_view answer,
                           const ostavel::cli::Options& options) {
    const std::string what =
        "line [" + std::string(line) + "] answered [" + std::string(answer) + "]";
    FUZZ_CHECK(answer.find('\n') == std::string_view::npos, what);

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
    // and it is the shortest such text: the fewest significant digits that
    // read back, in exponent form, or the fixed form where that is no longer
    // (a whole number in fixed form carries all its exact digits, so there
    // only the length is the rule).
    int shortest = 0;
    char scientific[64];
    do {
        std::snprintf(scientific, sizeof scientific, "%.*e", shortest, endkapital);
        ++shortest;
    } while (std::strtod(scientific, nullptr) != endkapital);
    // printf's correctly rounded exponent form is std::to_chars's.
    const std::size_t scientificSize = std::string_view(scientific).size();
    if (fields[4].find('e') != std::string_view::npos) {
        FUZZ_CHECK(fields[4] == scientific, what + ", shortest " + scientific);
    } else {
        FUZZ_CHECK(fields[4].size() <= scientificSize, what + ", shorter " + scientific);
    }
    // 21 significant digits bring an extended value back exactly.
    FUZZ_CHECK(isExactExtended(fields[5]) && isExactExtended(fields[6]), what);
    FUZZ_CHECK(std::strtold(std::string(fields[5]).c_str(), nullptr) ==
                   x87::toLongDouble(want.result.Zinsertrag),
               what);
    FUZZ_CHECK(std::strtold(std::string(fields[6]).c_str(), nullptr) ==
                   x87::toLongDouble(want.result.Rendite),
               what);
}

// Every line of a batch's input answered in order, each as checkBatchLine
// says.
inline void checkBatchOutput(std::string_view input, const std::string& output,
                             const ostavel::cli::Options& options) {
    // std::getline's lines: a last line without its newline still counts.
    std::vector<std::string_view> lines = split(input, '\n');
    if (lines.back().empty())
        lines.pop_back();
    // A byte-order mark is skipped at the very start only.
    if (!lines.empty() && lines.front().starts_with("\xEF\xBB\xBF"))
        lines.front().remove_prefix(3);
    FUZZ_CHECK(output.empty() || output.back() == '\n', output);
    std::vector<std::string_view> answers = split(output, '\n');
    answers.pop_back(); // after the last newline
    FUZZ_CHECK(answers.size() == lines.size(), std::to_string(lines.size()) + " lines, " +
                                                   std::to_string(answers.size()) + " answers");
    for (std::size_t k = 0; k < lines.size(); ++k)
        checkBatchLine(lines[k], answers[k], options);
}

} // namespace fuzz
