// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Options.h"

#include <gtest/gtest.h>

using namespace ostavel;
using cli::CommandLine;

namespace {

// The defaults are what the parser must give when no option says otherwise: the separator passed
// in by the test, which is ',', and no exact values. A case that leaves out texts expects none in
// batch mode; for help and version they are not compared.
struct ParseCase {
    std::string name;
    std::vector<std::string> words;
    CommandLine::Mode mode;
    DecimalSeparator separator = ',';
    bool exact = false;
    std::vector<std::string> texts = {};
};

// GoogleTest finds this by argument-dependent lookup and names the case in a failure, where it
// would otherwise print the bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParsesCommandLine : public ::testing::TestWithParam<ParseCase> {};

// The parser alone is under test: the words come without the program name, nothing is computed,
// and texts such as "-x" pass although they are no numbers.
TEST_P(ParsesCommandLine, IntoModeOptionsAndTexts) {
    const ParseCase& c = GetParam();
    // The second argument stands for the locale's separator. It is always ',', so any other
    // separator in the result must come from an option.
    const auto parsed = cli::ParseCommandLine(c.words, ',');
    // The message is built only when the assertion fails. That matters, because std::get of
    // WrongUse throws when the variant holds a CommandLine.
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed))
        << std::get<cli::WrongUse>(parsed).message;
    const auto& line = std::get<CommandLine>(parsed);
    EXPECT_EQ(line.mode, c.mode);
    EXPECT_EQ(line.options.separator, c.separator);
    EXPECT_EQ(line.options.exact, c.exact);
    // Help and version are left out on purpose: they may be reached after some texts, as in "500
    // --help", and what is in line.texts then is not fixed by this test.
    if (c.mode == CommandLine::Mode::Single || c.mode == CommandLine::Mode::Plan) {
        EXPECT_EQ(line.texts, c.texts);
    } else if (c.mode == CommandLine::Mode::Batch) {
        EXPECT_TRUE(line.texts.empty());
    }
}

// Serves both as input and as expected result, where the parser must hand on the four texts
// unchanged and in order.
const std::vector<std::string> Texts = {"500", "360", "1,00", "monatlich"};

INSTANTIATE_TEST_SUITE_P(
    Cli, ParsesCommandLine,
    ::testing::Values(
        ParseCase{"FourTexts", Texts, CommandLine::Mode::Single, ',', false, Texts},
        ParseCase{"SeparatorJoined",
                  {"--separator=.", "500", "360", "1.00", "monatlich"},
                  CommandLine::Mode::Single,
                  '.',
                  false,
                  {"500", "360", "1.00", "monatlich"}},
        ParseCase{"SeparatorAsNextWord",
                  {"--separator", "\u00B7", "500", "360", "1\u00B700", "monatlich"},
                  CommandLine::Mode::Single,
                  U'\u00B7',
                  false,
                  {"500", "360", "1\u00B700", "monatlich"}},
        // The last separator given counts, wherever the options stand.
        ParseCase{
            "OptionsAfterTexts",
            {"500", "--separator=.", "360", "1.00", "monatlich", "--exact", "--separator", ";"},
            CommandLine::Mode::Single,
            ';',
            true,
            {"500", "360", "1.00", "monatlich"}},
        // A single dash starts a text (a negative number), except -h and -V.
        ParseCase{"NegativeNumberIsAText",
                  {"-5", "-360", "-1", "-x"},
                  CommandLine::Mode::Single,
                  ',',
                  false,
                  {"-5", "-360", "-1", "-x"}},
        ParseCase{"DoubleDashEndsOptions",
                  {"--exact", "--", "--5", "--help", "-h", "--"},
                  CommandLine::Mode::Single,
                  ',',
                  true,
                  {"--5", "--help", "-h", "--"}},
        ParseCase{"EmptyIntervalIsAText",
                  {"500", "360", "1,00", ""},
                  CommandLine::Mode::Single,
                  ',',
                  false,
                  {"500", "360", "1,00", ""}},
        ParseCase{"Batch", {"--batch", "--exact"}, CommandLine::Mode::Batch, ',', true},
        ParseCase{"PlanAfterTexts",
                  {"500", "360", "1,00", "monatlich", "--plan", "--exact"},
                  CommandLine::Mode::Plan,
                  ',',
                  true,
                  Texts},
        ParseCase{
            "BatchSeparatorNext", {"--separator", ";", "--batch"}, CommandLine::Mode::Batch, ';'},
        ParseCase{"HelpLong", {"--help"}, CommandLine::Mode::Help},
        ParseCase{"HelpShort", {"-h"}, CommandLine::Mode::Help},
        // Help and version act when reached, before the texts are counted.
        ParseCase{"HelpAfterTexts", {"500", "--help"}, CommandLine::Mode::Help},
        ParseCase{"VersionLong", {"--version"}, CommandLine::Mode::Version},
        ParseCase{"VersionShort",
                  {"--exact", "-V", "--frobnicate"},
                  CommandLine::Mode::Version,
                  ',',
                  true}),
    [](const auto& info) { return info.param.name; });

// The message is the bare reason. The program name before it and the hint after it are added by
// cli::Main and tested with the whole program.
struct WrongUseCase {
    std::string name;
    std::vector<std::string> words;
    std::string message;
};

void PrintTo(const WrongUseCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusesCommandLine : public ::testing::TestWithParam<WrongUseCase> {};

// The message is compared in full, so each change of wording in the parser needs the same change
// in the table. Words quoted in a message must not break the line: a line feed in an option is
// shown as the two characters \n, and a backslash is doubled so that the two cannot be confused.
TEST_P(RefusesCommandLine, WithOneLineSayingWhy) {
    const WrongUseCase& c = GetParam();
    const auto parsed = cli::ParseCommandLine(c.words, ',');
    // Must be an ASSERT: after a wrong success the std::get below would throw instead of reporting
    // which case failed.
    ASSERT_TRUE(std::holds_alternative<cli::WrongUse>(parsed));
    EXPECT_EQ(std::get<cli::WrongUse>(parsed).message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, RefusesCommandLine,
    ::testing::Values(
        WrongUseCase{"NoWords", {}, "expected 4 texts AMOUNT DAYS RATE INTERVAL, got 0"},
        WrongUseCase{"ThreeTexts",
                     {"500", "360", "1,00"},
                     "expected 4 texts AMOUNT DAYS RATE INTERVAL, got 3"},
        WrongUseCase{"FiveTexts",
                     {"500", "360", "1,00", "monatlich", "x"},
                     "expected 4 texts AMOUNT DAYS RATE INTERVAL, got 5"},
        WrongUseCase{"UnknownOption",
                     {"--frobnicate", "500", "360", "1,00", "monatlich"},
                     "unrecognized option '--frobnicate'"},
        WrongUseCase{"PlanWithBatch",
                     {"--plan", "--batch"},
                     "--plan answers one case; it cannot be used with --batch"},
        WrongUseCase{"PlanWithThreeTexts",
                     {"--plan", "500", "360", "1,00"},
                     "expected 4 texts AMOUNT DAYS RATE INTERVAL, got 3"},
        WrongUseCase{"ExactTakesNoValue", {"--exact=yes"}, "unrecognized option '--exact=yes'"},
        WrongUseCase{"NoPrefixOfAnOption", {"--sep=."}, "unrecognized option '--sep=.'"},
        WrongUseCase{"SeparatorMissing",
                     {"500", "360", "1,00", "monatlich", "--separator"},
                     "option '--separator' requires an argument"},
        WrongUseCase{"SeparatorEmpty",
                     {"--separator="},
                     "the separator must be exactly one printable character, not ''"},
        WrongUseCase{"SeparatorTwoCharacters",
                     {"--separator", ",,"},
                     "the separator must be exactly one printable character, not ',,'"},
        WrongUseCase{"SeparatorDelete",
                     {"--separator=\x7f"},
                     "the separator must be exactly one printable character, not '\\x7f'"},
        // U+0085, a control character of Latin-1, in UTF-8.
        WrongUseCase{"SeparatorC1Control",
                     {"--separator=\u0085"},
                     "the separator must be exactly one printable character, not '\\xc2\\x85'"},
        WrongUseCase{"SeparatorBrokenUtf8",
                     {"--separator=\xc3"},
                     "the separator must be exactly one printable character, not '\\xc3'"},
        WrongUseCase{"ControlCharactersEscaped",
                     {"--a\nb\r\x01\\"},
                     "unrecognized option '--a\\nb\\r\\x01\\\\'"},
        // Valid UTF-8 stays as it is; a byte that is not UTF-8 is escaped.
        WrongUseCase{"InvalidUtf8Escaped",
                     {"--gr\u00FCn\xff\xc3(\xed\xa0\x80"},
                     "unrecognized option '--gr\u00FCn\\xff\\xc3(\\xed\\xa0\\x80'"},
        WrongUseCase{"BatchWithTexts",
                     {"500", "--batch", "360"},
                     "--batch reads its cases from standard input; unexpected text '500'"}),
    [](const auto& info) { return info.param.name; });

// The characters a number text or a batch line already gives a meaning, and
// their neighbours, which stay free.
TEST(Separator, RefusesTheCharactersNumbersAndBatchLinesUse) {
    // The end of the message is the same for each refused character; just the quoted character
    // before it changes.
    const std::string why =
        ": digits, '+', '-', 'E', 'e', space, TAB, CR and LF already have a meaning in a "
        "number or a batch line";
    // Each pair is the character and the way the message shows it. TAB, CR and LF appear as
    // escapes, which keeps the message on one line; the space stands as it is between its quotes.
    const std::vector<std::pair<std::string, std::string>> taken = {
        {"0", "'0'"}, {"5", "'5'"}, {"9", "'9'"},    {"+", "'+'"},    {"-", "'-'"},   {"E", "'E'"},
        {"e", "'e'"}, {" ", "' '"}, {"\t", "'\\t'"}, {"\r", "'\\r'"}, {"\n", "'\\n'"}};
    for (const auto& [separator, shown] : taken) {
        // Both ways to give the value must lead to the same check. With --batch the rest of the
        // command line is complete, so the separator is the only reason left to refuse it.
        for (const auto& words : {std::vector<std::string>{"--separator=" + separator, "--batch"},
                                  std::vector<std::string>{"--separator", separator, "--batch"}}) {
            const auto parsed = cli::ParseCommandLine(words, ',');
            ASSERT_TRUE(std::holds_alternative<cli::WrongUse>(parsed)) << shown;
            EXPECT_EQ(std::get<cli::WrongUse>(parsed).message,
                      "the separator cannot be " + shown + why);
        }
    }
    // The ASCII neighbours catch a range that is one too wide: '/' and ':' stand directly before
    // '0' and after '9', '*' before '+', ',' and '.' on either side of '-', D and F around E, and
    // '!' after the space. The no-break space U+00A0 is accepted although the plain space is not.
    for (const char32_t free :
         {U'/', U':', U'*', U',', U'.', U'D', U'F', U'd', U'f', U'!', U'\u00A0', U'\u00B7'}) {
        // Utf8 turns the code point into the bytes of a command-line word, for U+00B7 the two
        // bytes C2 B7, and the parser must return the same single code point.
        const auto parsed = cli::ParseCommandLine({"--separator=" + Utf8(free), "--batch"}, ',');
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << Utf8(free);
        EXPECT_EQ(std::get<CommandLine>(parsed).options.separator, free);
    }
}

} // namespace
