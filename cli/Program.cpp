// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Program.h"

#include "cli/Batch.h"
#include "cli/Case.h"
#include "cli/ExitCode.h"
#include "cli/Options.h"
#include "cli/Record.h"
#include "cli/StandardStreams.h"

#include "calc/Zinsplan.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>

namespace ostavel::cli {

namespace {

// Lines of the usage text are wrapped before the 80th column.
constexpr std::size_t UsageWidth = 79;

// `head` (the start of the first line), then the words of `body`, wrapped so
// that the lines after the first start at column `indent`.
std::string wrapped(std::string_view head, std::string_view body, std::size_t indent) {
    // The first word goes straight after `head` with no space between, because `lineStart` begins
    // as true. The caller therefore pads `head` up to the column where the text should begin.
    std::string text(head);
    std::size_t column = head.size();
    bool lineStart = true; // no word on this line yet
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find(' ', start);
        // The last word has no space after it. It ends at the body's end, and `start` then lands
        // one past that, which ends the loop.
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view word = body.substr(start, end - start);
        start = end + 1;
        std::size_t length = 0; // in characters, not bytes
        // A UTF-8 continuation byte has the top bits 10, so counting the other bytes counts code
        // points: "ä" is two bytes but adds 1. `column` starts from the byte length of `head`,
        // which matches only while `head` is ASCII.
        for (const char c : word)
            length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        // The 1 is the space before the word. At column 70 a word of 8 still fits (79), one of 9
        // wraps (80). A word too long for any line is written anyway, as `lineStart` rules out a
        // second break in front of it.
        if (!lineStart && column + 1 + length > UsageWidth) {
            text += "\n" + std::string(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            text += ' ';
            ++column;
        }
        text += word;
        column += length;
        lineStart = false;
    }
    return text + "\n";
}

// A bound as the shortest plain decimal that reads back as the same double.
std::string decimal(double value) {
    // Tries 0, 1, 2, ... decimals until the text reads back as `value`: 0.25 passes "0" and "0.2"
    // and stops at "0.25". There is no other way out of the loop, so `value` must not be NaN, and
    // its full text must fit in 63 characters.
    for (int digits = 0;; ++digits) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", digits, value);
        if (std::strtod(text, nullptr) == value)
            return text;
    }
}

// The annual rate in percent of a daily rate, on the 360-day year, to three
// significant digits: the bound itself is the daily rate.
std::string annualPercent(double dailyRate) {
    char text[64];
    // 36000 is 360 days times 100 percent: a daily rate of 0.0001 gives "3.6". With %.3g a result
    // of 1000 or more would come out in exponent form.
    std::snprintf(text, sizeof text, "%.3g", dailyRate * 36000);
    return text;
}

// What each entry's text is, in the order of the entries.
std::array<std::string, EntryCount> entryDescriptions() {
    std::string intervals;
    for (const auto& art : Zinsverrechnungsarten)
        intervals += std::string(intervals.empty() ? "" : ", ") + std::string(art.Text);
    // The number of the first warning listed for that control. Without a match the text is empty,
    // and the usage sentence would end after "warning".
    const auto warning = [](Control entry) {
        for (const WarningInfo& info : Warnings)
            if (info.control == entry)
                return std::to_string(static_cast<int>(info.number));
        return std::string();
    };
    // usageText pairs these with EntryNames by index, so the order of both must agree. A
    // description left out still compiles and leaves an empty string at the end of the array.
    return {
        "amount invested in euros, at least " + decimal(LowestAmount),
        "duration in days, " + IntToStr(LowestDuration) + " to " + IntToStr(HighestDuration) +
            "; decimals are cut off",
        "nominal interest rate in percent a year, from about " + annualPercent(LowestDailyRate) +
            " (a daily rate of at least " + decimal(LowestDailyRate) + ") to " +
            annualPercent(HighestDailyRate),
        "crediting interval: " + intervals + "; \"\" (none chosen) is refused with warning " +
            warning(Control::Zinsverrechnung),
    };
}

// The plan's column names, in order: "Periode, Tag, ..., Kapital".
std::string planColumns() {
    std::string list;
    for (const std::string_view name : PlanSpalten)
        list += std::string(list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Limits, interval names and plan columns come from the calculation's own tables, so the help
// follows a change there. Only the parts passed through `wrapped` are broken automatically; the
// literal lines have to be kept within the width by hand.
std::string usageText() {
    constexpr std::size_t EntryIndent = 12;
    constexpr std::size_t OptionIndent = 18;
    const std::string options = "[--separator=C | --separator C] [--exact]";
    std::string text = "Usage: ostavel-calc " + options + " " + EntryNameList() + "\n" +
                       "  or:  ostavel-calc " + options + " --batch\n" +
                       "  or:  ostavel-calc " + options + " --plan " + EntryNameList() + "\n" +
                       "Compute the interest earned and the yield of a savings deposit, as the\n"
                       "Ostavel window does.\n"
                       "\n";
    const auto descriptions = entryDescriptions();
    for (std::size_t k = 0; k < EntryCount; ++k) {
        std::string head = "  " + std::string(EntryNames[k]);
        // Pads the name so that its description starts at column 12. `resize` also cuts, so a name
        // may have at most 9 characters if a space is to remain after the two leading ones.
        head.resize(EntryIndent, ' ');
        text += wrapped(head, descriptions[k], EntryIndent);
    }
    // A head of 18 blanks puts the first word at the same column as the wrapped lines. The heads
    // of --plan and --batch are padded to those 18 characters too, so a change of OptionIndent
    // must be made in them as well.
    text += "\n"
            "  --separator=C, --separator C\n" +
            wrapped(std::string(OptionIndent, ' '),
                    "the decimal separator, one character other than " +
                        DescribeTakenCharacters("a digit", "or"),
                    OptionIndent) +
            std::string(OptionIndent, ' ') + "(default: the one of the user's locale)\n" +
            "  --exact         also print the end capital and the exact values\n" +
            wrapped("  --plan          ",
                    "print the interest plan of the case instead: a line naming the columns " +
                        planColumns() +
                        ", then one line for each crediting period, fields separated by TAB; "
                        "with --exact the capital and the interest exactly",
                    OptionIndent) +
            wrapped("  --batch         ",
                    "read one case a line from standard input, its texts separated by "
                    "TAB, and answer each with one line",
                    OptionIndent) +
            "  -h, --help      display this help and exit\n"
            "  -V, --version   output version information and exit\n"
            "  --              end the options, so that a text such as --5 can follow\n"
            "\n"
            "Exit status: 0 computed (batch: every line answered, whatever its answer),\n"
            "1 refused with a warning, 2 wrong use, 3 computation error (overflow),\n"
            "4 input or output error. The batch lines that were not computed are those\n"
            "not answered with ok; to count them:\n"
            "  ostavel-calc --batch < cases.tsv | grep -c -v '^ok'\n";
    return text;
}

} // namespace

// Built during static initialization on every run, not just for --help, so the tables that
// usageText reads must already be initialized by then.
const std::string UsageText = usageText();

std::string VersionText() {
    // OSTAVEL_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    return "ostavel-calc " OSTAVEL_VERSION "\n"
           "Copyright (C) 2026 The Ostavel developers\n"
           "License GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

namespace {

// Expects bare LF in `text`: with a CR LF `lineEnd`, "a\nb\n" becomes "a\r\nb\r\n", while a CR
// already present would be doubled.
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

// One case, answered by its record or, in plan mode, by its plan. A
// warning or an error is written as for the record either way; nothing goes
// to standard output before the whole answer is known.
int runSingleCase(const CommandLine& line, std::ostream& out, std::ostream& err,
                  std::string_view lineEnd) {
    EntryTexts entries;
    for (std::size_t k = 0; k < EntryCount; ++k)
        entries[k] = line.texts[k];
    const bool plan = line.mode == CommandLine::Mode::Plan;
    const CaseResult r = RunCase(entries, line.options.separator, plan);
    std::string answer;
    // Only a computed case goes to AppendPlan. A refused plan falls back to the record, which in
    // the single-case layout gives the message without the warning's number.
    if (plan && r.kind == CaseResult::Kind::Computed)
        AppendPlan(answer, r, line.options.exact, line.options.separator, lineEnd);
    else
        AppendRecord(answer, r, line.options.exact, Layout::SingleCase, lineEnd);
    switch (r.kind) {
    case CaseResult::Kind::Computed:
        out << answer;
        // Flushing here brings out a write error while Main's guards are still in place, so a full
        // disk leads to the input/output exit code instead of success.
        out.flush();
        return ExitSuccess;
    case CaseResult::Kind::Warned:
        err << answer;
        return ExitRefused;
    case CaseResult::Kind::Failed:
        break;
    }
    err << answer;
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
        // Batch mode brings its own exit code, as a refused line in it does not decide the result
        // of the whole run.
        return RunBatch(in, out, line.options, lineEnd);
    case CommandLine::Mode::Single:
    case CommandLine::Mode::Plan:
        break;
    }
    return runSingleCase(line, out, err, lineEnd);
}

// Lets a failed read or write reach Main as an exception, and puts the
// stream's own exception mask back afterwards.
class ThrowOnBadStream {
public:
    explicit ThrowOnBadStream(std::ios& stream) : stream_(stream), saved_(stream.exceptions()) {
        // When a stream buffer throws, the standard stream functions catch it, set badbit and
        // rethrow only if badbit is in the mask. Without this bit a StreamError would be
        // swallowed. The bit is added to the caller's mask, and a stream that is already bad
        // throws at once.
        stream_.exceptions(saved_ | std::ios::badbit);
    }
    ~ThrowOnBadStream() {
        // Setting a mask throws if the stream's state matches it. Letting that escape a destructor
        // would terminate the program, above all while a StreamError is already unwinding.
        try {
            stream_.exceptions(saved_);
        } catch (const std::ios::failure&) {
            // The mask is back; the stream stays bad as it is.
        }
    }
    // A copy would restore the mask a second time, so each guard stays with its one stream.
    ThrowOnBadStream(const ThrowOnBadStream&) = delete;
    ThrowOnBadStream& operator=(const ThrowOnBadStream&) = delete;

private:
    // Held by reference, so the stream must outlive the guard.
    std::ios& stream_;
    std::ios::iostate saved_;
};

} // namespace

int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
         std::ostream& err, DecimalSeparator localeSeparator, std::string_view lineEnd) {
    // Drops the program name. An empty `args` is handled apart, because `begin() + 1` would then
    // point past the end.
    const std::vector<std::string> words(args.empty() ? args.begin() : args.begin() + 1,
                                         args.end());
    const auto parsed = ParseCommandLine(words, localeSeparator);
    // Wrong use is reported before any guard is set and before `in` or `out` is touched.
    if (const auto* wrong = std::get_if<WrongUse>(&parsed)) {
        err << "ostavel-calc: " << wrong->message << lineEnd
            << "Try 'ostavel-calc --help' for more information." << lineEnd;
        err.flush();
        return ExitWrongUse;
    }

    std::string failure;
    try {
        // Declared inside the try block, so both masks are restored before a handler runs. The
        // error state itself remains, which is why `in.bad()` can still tell below which stream
        // failed.
        const ThrowOnBadStream input(in), output(out);
        const int code = run(std::get<CommandLine>(parsed), in, out, err, lineEnd);
        err.flush();
        return code;
    } catch (const StreamError& error) {
        // Gives the stream and the system's reason, such as "standard output: No space left on
        // device".
        failure = error.streamName + ": " + error.code.message();
    } catch (const std::ios::failure&) {
        // A stream that failed without saying why.
        failure = in.bad() ? "standard input: read error" : "standard output: write error";
    }
    // `err` has no guard: with the default mask, a failure to write this message does not change
    // the exit code.
    err << "ostavel-calc: " << failure << lineEnd;
    err.flush();
    return ExitInputOutputError;
}

} // namespace ostavel::cli
