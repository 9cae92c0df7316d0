// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Program.h"

#include "cli/Batch.h"
#include "cli/Case.h"
#include "cli/ExitCode.h"
#include "cli/Options.h"
#include "cli/Record.h"
#include "cli/StandardStreams.h"

#include <istream>
#include <ostream>

namespace ostavel::cli {

namespace {

// The INTERVAL lines of the usage text: the names of the interval list,
// wrapped before the 80th column.
std::string intervalLines() {
    constexpr std::size_t Width = 79;
    const std::string indent(12, ' ');
    std::string text = "  INTERVAL  crediting interval:";
    std::size_t column = text.size();
    const auto add = [&](std::string_view word) {
        std::size_t length = 0; // in characters, not bytes
        for (const char c : word)
            length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (column + 1 + length > Width) {
            text += "\n" + indent;
            column = indent.size();
        } else {
            text += ' ';
            ++column;
        }
        text += word;
        column += length;
    };
    for (const auto& art : Zinsverrechnungsarten)
        add(std::string(art.Text) + ",");
    for (const std::string_view word : {"or", "\"\"", "for", "none"})
        add(word);
    return text + "\n";
}

} // namespace

const std::string UsageText =
    "Usage: ostavel-calc [--separator=C | --separator C] [--exact] AMOUNT DAYS RATE INTERVAL\n"
    "  or:  ostavel-calc [--separator=C | --separator C] [--exact] --batch\n"
    "Compute the interest earned and the yield of a savings deposit, as the\n"
    "Ostavel window does.\n"
    "\n"
    "  AMOUNT    amount invested in euros, at least 1\n"
    "  DAYS      duration in days, 1 to 50000; decimals are cut off\n"
    "  RATE      nominal interest rate in percent a year\n" +
    intervalLines() +
    "\n"
    "  --separator=C, --separator C\n"
    "                  the decimal separator, one character other than a digit,\n"
    "                  '+', '-', 'E', 'e', space, TAB, CR or LF\n"
    "                  (default: the one of the user's locale)\n"
    "  --exact         also print the end capital and the exact values\n"
    "  --batch         read one case a line from standard input, the four texts\n"
    "                  separated by TAB, and answer each with one line\n"
    "  -h, --help      display this help and exit\n"
    "  -V, --version   output version information and exit\n"
    "  --              end the options, so that a text such as --5 can follow\n"
    "\n"
    "Exit status: 0 computed (batch: every line answered), 1 refused with a\n"
    "warning, 2 wrong use, 3 computation error (overflow), 4 input or output error.\n";

std::string VersionText() {
    return "ostavel-calc " OSTAVEL_VERSION "\n"
           "Copyright (C) The Ostavel developers\n"
           "License GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

namespace {

std::string withLineEnds(std::string_view text, std::string_view lineEnd) {
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += lineEnd;
        else
            out += c;
    }
    return out;
}

int runSingleCase(const CommandLine& line, std::ostream& out, std::ostream& err,
                  std::string_view lineEnd) {
    const auto& t = line.texts;
    const CaseResult r = RunCase(t[0], t[1], t[2], t[3], line.options.separator);
    switch (r.kind) {
    case CaseResult::Kind::Computed:
        out << SingleCaseRecord(r, line.options.exact, lineEnd);
        out.flush();
        return ExitSuccess;
    case CaseResult::Kind::Warned:
        err << r.message << lineEnd;
        return ExitRefused;
    case CaseResult::Kind::Failed:
        break;
    }
    err << r.message << lineEnd;
    return ExitComputationError;
}

int run(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err,
        std::string_view lineEnd) {
    switch (line.mode) {
    case CommandLine::Mode::Help:
        out << withLineEnds(UsageText, lineEnd);
        out.flush();
        return ExitSuccess;
    case CommandLine::Mode::Version:
        out << withLineEnds(VersionText(), lineEnd);
        out.flush();
        return ExitSuccess;
    case CommandLine::Mode::Batch:
        return RunBatch(in, out, line.options, lineEnd);
    case CommandLine::Mode::Single:
        break;
    }
    return runSingleCase(line, out, err, lineEnd);
}

// Lets a failed read or write reach Main as an exception, and puts the
// stream's own exception mask back afterwards.
class ThrowOnBadStream {
public:
    explicit ThrowOnBadStream(std::ios& stream) : stream_(stream), saved_(stream.exceptions()) {
        stream_.exceptions(saved_ | std::ios::badbit);
    }
    ~ThrowOnBadStream() {
        try {
            stream_.exceptions(saved_);
        } catch (const std::ios::failure&) {
            // The mask is back; the stream stays bad as it is.
        }
    }
    ThrowOnBadStream(const ThrowOnBadStream&) = delete;
    ThrowOnBadStream& operator=(const ThrowOnBadStream&) = delete;

private:
    std::ios& stream_;
    std::ios::iostate saved_;
};

} // namespace

int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
         std::ostream& err, DecimalSeparator localeSeparator, std::string_view lineEnd) {
    const std::vector<std::string> words(args.empty() ? args.begin() : args.begin() + 1,
                                         args.end());
    const auto parsed = ParseCommandLine(words, localeSeparator);
    if (const auto* wrong = std::get_if<WrongUse>(&parsed)) {
        err << "ostavel-calc: " << wrong->message << lineEnd
            << "Try 'ostavel-calc --help' for more information." << lineEnd;
        err.flush();
        return ExitWrongUse;
    }

    std::string failure;
    try {
        const ThrowOnBadStream input(in), output(out);
        const int code = run(std::get<CommandLine>(parsed), in, out, err, lineEnd);
        err.flush();
        return code;
    } catch (const StreamError& error) {
        failure = error.streamName + ": " + error.code.message();
    } catch (const std::ios::failure&) {
        // A stream that failed without saying why.
        failure = in.bad() ? "standard input: read error" : "standard output: write error";
    }
    err << "ostavel-calc: " << failure << lineEnd;
    err.flush();
    return ExitInputOutputError;
}

} // namespace ostavel::cli
