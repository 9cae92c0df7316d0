#pragma once

#include "calc/Berechnen.h"
#include "calc/NumberText.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace ostavel::cli {

struct Options {
    DecimalSeparator separator = '.';
    bool exact = false; // also the exact values behind the two-decimal texts
};

// One case run through the calculate command over plain strings.
struct CaseResult {
    enum class Kind { Computed, Warned, Failed } kind = Kind::Failed;
    // Computed
    std::string days;       // the day count as written back
    std::string zinsertrag; // interest earned as shown
    std::string rendite;    // yield as shown
    double endkapital = 0;
    Extended exactZinsertrag;
    Extended exactRendite;
    // Warned
    Warning warning{};
    // Warned and Failed: the text the box shows
    std::string message;
};

CaseResult RunCase(std::string_view amount, std::string_view days, std::string_view rate,
                   std::string_view interval, DecimalSeparator separator);

// The output line (without newline) for one input line of the batch mode:
// four TAB-separated texts, a trailing CR dropped.
std::string AnswerBatchLine(std::string_view line, const Options& options);

// Answers every line of `in`; returns the exit code.
int RunBatch(std::istream& in, std::ostream& out, const Options& options);

// The whole program behind its command line; returns the exit code.
// `localeSeparator` is used unless --separator= says otherwise.
int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
         std::ostream& err, DecimalSeparator localeSeparator);

// The decimal separator of the user's locale: the first character of its
// radix character, '.' where the locale gives none.
DecimalSeparator LocaleDecimalSeparator();

} // namespace ostavel::cli
