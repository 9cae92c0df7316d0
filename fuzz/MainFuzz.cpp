// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ostavel-calc as a whole: any command line (NUL-separated words before the
// first 0x01 byte) and any standard input (the bytes after it). The exit code
// and both output streams are what the command line's rules say: one line and
// a hint to --help with 2 for wrong use, the usage or version text and 0 for
// --help and --version, the three lines and 0 for a computed case, the
// warning and 1, the overflow and 3, one answer per line in batch mode; with
// --plan a computed case's plan: the header, then rows whose days rise to the
// case's day count and whose last row is the case's answer.

#include "BatchAnswer.h"

#include "cli/Program.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out{"ostavel-calc"};
    if (s.empty())
        return out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = s.find('\0', start);
        out.emplace_back(s.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return out;
        start = end + 1;
    }
}

// The TAB-separated fields of a line.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find('\t', start);
        out.push_back(line.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return out;
        start = end + 1;
    }
}

std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args)
        s += "[" + a + "] ";
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::initOnce();
    fuzz::DecimalSeparator localeSeparator = fuzz::takeSeparator(data, size);
    // No locale writes its decimal separator as a control character, and a
    // TAB or a line end there would break the batch's fields and lines, as
    // the batch target says: those draws stand for the comma.
    if (localeSeparator < 0x20 || localeSeparator == 0x7F)
        localeSeparator = U',';
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t split = all.find('\x01');
    const auto args = words(all.substr(0, split));
    const std::string input(split == std::string_view::npos ? std::string_view()
                                                            : all.substr(split + 1));
    const std::string what = joined(args);

    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = ostavel::cli::Main(args, in, out, err, localeSeparator);

    // The command line by its rules.
    enum class Use { Wrong, Help, Version, Batch, Single } use = Use::Single;
    ostavel::cli::Options options;
    options.separator = localeSeparator;
    bool batch = false, plan = false, ended = false;
    std::vector<std::string> texts;
    for (std::size_t k = 1; k < args.size() && use == Use::Single; ++k) {
        const std::string& a = args[k];
        if (ended || (!a.starts_with("--") && a != "-h" && a != "-V"))
            texts.push_back(a);
        else if (a == "--")
            ended = true;
        else if (a == "--exact")
            options.exact = true;
        else if (a == "--batch")
            batch = true;
        else if (a == "--plan")
            plan = true;
        else if (a == "--help" || a == "-h")
            use = Use::Help;
        else if (a == "--version" || a == "-V")
            use = Use::Version;
        else if (a.starts_with("--separator=") || a == "--separator") {
            const bool joined = a != "--separator";
            if (!joined && k + 1 == args.size()) {
                use = Use::Wrong;
                break;
            }
            const auto c = ostavel::SingleCharacter(joined ? std::string_view(a).substr(12)
                                                           : std::string_view(args[++k]));
            // Control characters, and every character a number text or a
            // batch line already gives a meaning, are refused.
            constexpr std::u32string_view Taken = U"0123456789+-Ee \t\r\n";
            if (!c || *c < 0x20 || (*c >= 0x7F && *c <= 0x9F) ||
                Taken.find(*c) != std::u32string_view::npos)
                use = Use::Wrong;
            else
                options.separator = *c;
        } else
            use = Use::Wrong;
    }
    if (use == Use::Single) {
        if (batch)
            use = texts.empty() && !plan ? Use::Batch : Use::Wrong;
        else if (texts.size() != 4)
            use = Use::Wrong;
    }

    const std::string o = out.str(), e = err.str();
    switch (use) {
    case Use::Wrong: {
        const std::string hint = "\nTry 'ostavel-calc --help' for more information.\n";
        FUZZ_CHECK(code == 2 && o.empty() && e.starts_with("ostavel-calc: ") && e.ends_with(hint) &&
                       e.find('\n') == e.size() - hint.size(),
                   what + " gave " + e);
        return 0;
    }
    case Use::Help:
        FUZZ_CHECK(code == 0 && e.empty() && o == ostavel::cli::UsageText, what);
        return 0;
    case Use::Version:
        FUZZ_CHECK(code == 0 && e.empty() && o.starts_with("ostavel-calc "), what);
        return 0;
    case Use::Batch:
        FUZZ_CHECK(code == 0 && e.empty(), what);
        fuzz::checkBatchOutput(input, o, options);
        return 0;
    case Use::Single:
        break;
    }

    const reference::Expected want =
        reference::expectCommand(texts[0], texts[1], texts[2], texts[3], options.separator);
    switch (want.kind) {
    case reference::Expected::Kind::Overflow:
        FUZZ_CHECK(code == 3 && o.empty() && e == "Gleitkommaüberlauf.\n", what);
        return 0;
    case reference::Expected::Kind::Warned:
        FUZZ_CHECK(code == 1 && o.empty() && e == reference::warningMessage(want.warning) + "\n",
                   what + " gave " + std::to_string(code) + " " + e);
        return 0;
    case reference::Expected::Kind::Computed:
        break;
    }
    if (plan) {
        FUZZ_CHECK(code == 0 && e.empty(), what + " gave " + std::to_string(code) + " " + e);
        std::istringstream table(o);
        std::string line;
        FUZZ_CHECK(std::getline(table, line) &&
                       line == "Periode\tTag\tZinsgutschrift\tZinsen bisher\tKapital",
                   what + " gave " + o);
        std::vector<std::string> last;
        long long rows = 0, lastDay = 0;
        while (std::getline(table, line)) {
            const std::vector<std::string> row = fields(line);
            FUZZ_CHECK(row.size() == 5 && row[0] == std::to_string(++rows),
                       what + " gave the row " + line);
            const long long day = std::stoll(row[1]);
            FUZZ_CHECK(day > lastDay && day <= want.days, what + " gave the row " + line);
            lastDay = day;
            last = row;
        }
        FUZZ_CHECK(o.ends_with("\n") && rows > 0 && lastDay == want.days, what + " gave " + o);
        if (!options.exact) {
            FUZZ_CHECK(last[3] == want.zinsertrag, what + " gave " + o);
            return 0;
        }
        FUZZ_CHECK(std::strtod(last[4].c_str(), nullptr) == want.result.Endkapital &&
                       std::strtold(last[3].c_str(), nullptr) ==
                           x87::toLongDouble(want.result.Zinsertrag),
                   what + " gave " + o);
        return 0;
    }
    const std::string lines = "Anlagedauer: " + ostavel::IntToStr(want.days) +
                              "\nZinsertrag: " + want.zinsertrag + "\nRendite: " + want.rendite +
                              "\n";
    FUZZ_CHECK(code == 0 && e.empty(), what + " gave " + std::to_string(code) + " " + e);
    if (!options.exact) {
        FUZZ_CHECK(o == lines, what + " gave " + o);
        return 0;
    }
    FUZZ_CHECK(o.starts_with(lines), what + " gave " + o);
    std::istringstream exact(o.substr(lines.size()));
    std::string endkapital, zinsertrag, rendite, more;
    std::getline(exact, endkapital);
    std::getline(exact, zinsertrag);
    std::getline(exact, rendite);
    FUZZ_CHECK(!std::getline(exact, more), what + " gave " + o);
    FUZZ_CHECK(endkapital.starts_with("Endkapital: ") &&
                   std::strtod(endkapital.c_str() + 12, nullptr) == want.result.Endkapital,
               what + " gave " + o);
    FUZZ_CHECK(zinsertrag.starts_with("Zinsertrag exakt: ") &&
                   std::strtold(zinsertrag.c_str() + 18, nullptr) ==
                       x87::toLongDouble(want.result.Zinsertrag),
               what + " gave " + o);
    FUZZ_CHECK(rendite.starts_with("Rendite exakt: ") &&
                   std::strtold(rendite.c_str() + 15, nullptr) ==
                       x87::toLongDouble(want.result.Rendite),
               what + " gave " + o);
    return 0;
}
