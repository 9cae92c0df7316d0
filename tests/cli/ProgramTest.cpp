// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Program.h"
#include "calc/FloatEnvironment.h"
#include "calc/Window.h"
#include "cli/Batch.h"
#include "cli/ExitCode.h"
#include "cli/StandardStreams.h"

#include "calc/NumberText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace ostavel;

namespace {

// What a caller of the program can observe. The two streams are kept apart so that a test can
// demand that one of them stays empty.
struct Outcome {
    int code;
    std::string out, err;
};

// Each call is a complete run of the program with streams of its own, so nothing written in one
// test is seen in another. Main gets the program name as its first word. The line end is a
// parameter because the caller, not Main, decides how the system ends its lines; the tests for CR
// LF pass their own and the others use a plain line feed.
Outcome run(std::vector<std::string> args, const std::string& input = "",
            DecimalSeparator localeSeparator = ',', std::string_view lineEnd = "\n") {
    InitFloatEnvironment();
    args.insert(args.begin(), "ostavel-calc");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = cli::Main(args, in, out, err, localeSeparator, lineEnd);
    return {code, out.str(), err.str()};
}

// Follows the message of wrong use and of nothing else: a refused input or an overflow has a
// single line on standard error, since the command line itself was well formed.
const std::string Hint = "Try 'ostavel-calc --help' for more information.\n";

// One command line and its full answer. The table for --plan uses the same type, because a plan is
// refused with the same codes and messages as a single case.
struct SingleCase {
    std::string name;
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;
};

// Lets GoogleTest show the name of a failed case in place of the bytes of the struct.
void PrintTo(const SingleCase& c, std::ostream* os) {
    *os << c.name;
}

class SingleCaseMode : public ::testing::TestWithParam<SingleCase> {};

// Both streams are compared in full, so a failed run must leave standard output empty and a
// successful one must leave standard error empty.
TEST_P(SingleCaseMode, KeepsTheContract) {
    const auto& c = GetParam();
    const Outcome r = run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
}

// Days are cut, not rounded: 30·9 counts as 30, and 500 * 1/100 * 30/360 = 0.4166... gives 0·42.
// In the overflow case 1666 full months at 7.5 percent each multiply the amount by about 10^52,
// which takes 1e300 past the largest double of about 1.8e308. The names at the end become parts of
// the test names, so they must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cli, SingleCaseMode,
    ::testing::Values(
        SingleCase{"Computed",
                   {"500", "360", "1,00", "monatlich"},
                   cli::ExitSuccess,
                   "Anlagedauer: 360\nZinsertrag: 5,02\nRendite: 1,00\n",
                   ""},
        SingleCase{"SeparatorGiven",
                   {"--separator=.", "500", "360", "1.00", "monatlich"},
                   cli::ExitSuccess,
                   "Anlagedauer: 360\nZinsertrag: 5.02\nRendite: 1.00\n",
                   ""},
        SingleCase{"SeparatorAsNextWordNonAscii",
                   {"--separator", "\u00B7", "500", "30\u00B79", "1\u00B700", "vierteljährlich"},
                   cli::ExitSuccess,
                   "Anlagedauer: 30\nZinsertrag: 0\u00B742\nRendite: 1\u00B700\n",
                   ""},
        SingleCase{"DefaultRateRefusedWithPoint",
                   {"500", "360", "1,00", "monatlich", "--separator=."},
                   cli::ExitRefused,
                   "",
                   "Zinssatz ungültig!\n"},
        SingleCase{"NegativeAmount",
                   {"-5", "360", "1,00", "monatlich"},
                   cli::ExitRefused,
                   "",
                   "Anlage-Betrag ungültig!\n"},
        SingleCase{"AmountAfterDoubleDash",
                   {"--", "--5", "360", "1,00", "monatlich"},
                   cli::ExitRefused,
                   "",
                   "Anlage-Betrag ungültig!\n"},
        SingleCase{"NoDays",
                   {"500", "0", "1,00", "monatlich"},
                   cli::ExitRefused,
                   "",
                   "Anlage-Dauer ungültig!\n"},
        SingleCase{"NoInterval",
                   {"500", "360", "1,00", ""},
                   cli::ExitRefused,
                   "",
                   "Bitte Zinsverrechnung auswählen!\n"},
        SingleCase{"Overflow",
                   {"1e300", "50000", "90", "monatlich"},
                   cli::ExitComputationError,
                   "",
                   "Gleitkommaüberlauf.\n"},
        SingleCase{"ThreeTexts",
                   {"500", "360", "1,00"},
                   cli::ExitWrongUse,
                   "",
                   "ostavel-calc: expected 4 texts AMOUNT DAYS RATE INTERVAL, got 3\n" + Hint},
        SingleCase{"UnknownOption",
                   {"--frobnicate", "500", "360", "1,00", "monatlich"},
                   cli::ExitWrongUse,
                   "",
                   "ostavel-calc: unrecognized option '--frobnicate'\n" + Hint},
        SingleCase{"SeparatorTaken",
                   {"--separator=E", "500", "360", "1E00", "monatlich"},
                   cli::ExitWrongUse,
                   "",
                   "ostavel-calc: the separator cannot be 'E': digits, '+', '-', 'E', 'e', "
                   "space, TAB, CR and LF already have a meaning in a number or a batch line\n" +
                       Hint},
        SingleCase{"SeparatorWithoutValue",
                   {"500", "360", "1,00", "monatlich", "--separator"},
                   cli::ExitWrongUse,
                   "",
                   "ostavel-calc: option '--separator' requires an argument\n" + Hint}),
    [](const auto& info) { return info.param.name; });

// No --separator is given here, so the last argument of run() decides both how the rate is read
// and how the results are written. TEST can share the name with the parameterized suite because
// GoogleTest registers that one with its prefix, as Cli/SingleCaseMode.
TEST(SingleCaseMode, DefaultSeparatorIsTheLocales) {
    EXPECT_EQ(run({"500", "360", "1.00", "monatlich"}, "", '.').out,
              "Anlagedauer: 360\nZinsertrag: 5.02\nRendite: 1.00\n");
    EXPECT_EQ(run({"500", "360", "1\u066B00", "monatlich"}, "", U'\u066B').out,
              "Anlagedauer: 360\nZinsertrag: 5\u066B02\nRendite: 1\u066B00\n");
}

TEST(HelpAndVersion, GoToStandardOutputAndSucceed) {
    for (const char* option : {"--help", "-h"}) {
        // The unknown option after it shows that help acts as soon as it is reached: the words
        // behind it are not looked at, and the run succeeds.
        const Outcome r = run({option, "--frobnicate"});
        EXPECT_EQ(r.code, cli::ExitSuccess) << option;
        EXPECT_EQ(r.err, "") << option;
        EXPECT_EQ(r.out, cli::UsageText) << option;
    }
    // The names the README and the manual page use.
    for (const char* name : {"AMOUNT", "DAYS", "RATE", "INTERVAL", "--separator=C", "--separator C",
                             "--exact", "--batch", "--plan", "--version"})
        EXPECT_NE(std::string(cli::UsageText).find(name), std::string::npos) << name;
    // The bounds of the checks, every interval the command accepts, the
    // separators it refuses and what the exit status says of a batch, as the
    // manual page has them too.
    for (const char* words :
         {"AMOUNT    amount invested in euros, at least 1\n",
          "DAYS      duration in days, 1 to 50000;", "from about 0.00108 (a\n",
          "daily rate of at least 0.00000003) to 90\n",
          "crediting interval: monatlich, vierteljährlich, halbjährlich,\n"
          "            jährlich; \"\" (none chosen) is refused with warning 4\n",
          "one character other than a digit, '+',\n"
          "                  '-', 'E', 'e', space, TAB, CR or LF\n",
          "0 computed (batch: every line answered, whatever its answer)",
          "  ostavel-calc --batch < cases.tsv | grep -c -v '^ok'\n"})
        EXPECT_NE(cli::UsageText.find(words), std::string::npos) << words;

    // Only the beginning of the text is fixed. OSTAVEL_VERSION is joined to the literals around it
    // by the compiler, so it must itself be a string literal.
    for (const char* option : {"--version", "-V"}) {
        const Outcome r = run({option});
        EXPECT_EQ(r.code, cli::ExitSuccess) << option;
        EXPECT_EQ(r.err, "") << option;
        EXPECT_TRUE(r.out.starts_with("ostavel-calc " OSTAVEL_VERSION "\n"
                                      "Copyright (C) 2026 The Ostavel developers\n"
                                      "License GPL-3.0-or-later"))
            << r.out;
    }
}

// Windows ends the lines of every text with CR LF; the records themselves
// do not change.
TEST(LineEnds, EveryLineOfEveryStreamEndsAsTheSystemWants) {
    const std::string_view crlf = "\r\n";
    // The rounded values keep the separator ',' and the exact ones the point. The yield is
    // 5.02298... / 500 * 100 = 1.004596..., since 360 days are a whole year in this calculation.
    EXPECT_EQ(run({"--exact", "500", "360", "1,00", "monatlich"}, "", ',', crlf).out,
              "Anlagedauer: 360\r\nZinsertrag: 5,02\r\nRendite: 1,00\r\n"
              "Endkapital: 505.022980443591\r\n"
              "Zinsertrag exakt: 5.02298044359099549183e+00\r\n"
              "Rendite exakt: 1.00459608871819910036e+00\r\n");
    EXPECT_EQ(run({"0", "360", "1,00", "monatlich"}, "", ',', crlf).err,
              "Anlage-Betrag ungültig!\r\n");
    // Both the message and the hint must get the line end, although they are separate lines of the
    // same answer.
    EXPECT_EQ(run({"--what"}, "", ',', crlf).err,
              "ostavel-calc: unrecognized option '--what'\r\n"
              "Try 'ostavel-calc --help' for more information.\r\n");
    const Outcome help = run({"--help"}, "", ',', crlf);
    // With CR LF an empty line reads "\r\n\r\n", so two line feeds in a row would show a line that
    // was not converted.
    EXPECT_EQ(help.out.find("\n\n"), std::string::npos);
    // The first line feed must be the second half of the first CR LF. If the text had no CR LF at
    // all, find would return npos and npos + 1 is 0, which no position of a line feed here can
    // equal, so that case fails too.
    EXPECT_EQ(help.out.find('\n'), help.out.find("\r\n") + 1);
    // Batch input from Windows ends its lines with CR LF as well.
    EXPECT_EQ(run({"--batch"}, "500\t360\t1,00\tmonatlich\r\n0\t1\t1\t\r\n", ',', crlf).out,
              "ok\t360\t5,02\t1,00\r\nwarning\t1\tAnlage-Betrag ungültig!\r\n");
}

// A bad line does not end the batch and does not change its exit code: the answers stand in the
// order of the input, and the status says just that all lines were answered.
TEST(BatchMode, AnswersEveryLineWithOneLine) {
    // The checks run in a fixed order and the first that fails is reported: the third line has
    // neither a valid amount nor an interval and gets warning 1, not 4. Blanks around a number are
    // accepted, so " 45 " passes and the line is refused for its rate, which is above 90. The
    // empty line counts as one field. The CR before a line feed belongs to the line end, and the
    // last line is answered without one.
    const std::string input = "500\t360\t1,00\tmonatlich\n"
                              "500\t360\t1,00\tmonatlich\r\n"
                              "0\t360\t1,00\t\n"
                              "500\t 45 \t90,01\tjährlich\n"
                              "500\t360\t1,00\t\n"
                              "1e300\t50000\t90\tmonatlich\n"
                              "\n"
                              "500\t360\t1,00\n"
                              "500\t360\t1,00\tmonatlich\textra\n" +
                              std::string("\0\xff\t\x80\t\t", 6) +
                              "\n"
                              "250\t100\t3,3\tvierteljährlich"; // no final newline
    const Outcome r = run({"--batch"}, input);
    EXPECT_EQ(r.code, cli::ExitSuccess);
    EXPECT_EQ(r.err, "");
    // The count of fields found is appended to this, here 1, 3 and 5. Such a line is an error and
    // not a warning, because it cannot be split into the four texts that the checks need.
    const std::string fields = "error\tZeile ungültig: 4 durch TAB getrennte Texte erwartet, ";
    // The last line traced: 90 days on 250 at 3.3 percent give 2.0625, the other 10 days on
    // 252.0625 give 0.2310..., together 2.2935... or 2,29. The yield is 2.2935... / 250 * 360/100
    // = 0.03302..., so 3,30 percent.
    EXPECT_EQ(r.out, "ok\t360\t5,02\t1,00\n"
                     "ok\t360\t5,02\t1,00\n"
                     "warning\t1\tAnlage-Betrag ungültig!\n"
                     "warning\t3\tZinssatz ungültig!\n"
                     "warning\t4\tBitte Zinsverrechnung auswählen!\n"
                     "error\tGleitkommaüberlauf.\n" +
                         fields + "1 gefunden\n" + fields + "3 gefunden\n" + fields +
                         "5 gefunden\n"
                         "warning\t1\tAnlage-Betrag ungültig!\n"
                         "ok\t100\t2,29\t3,30\n");
}

// A byte-order mark, as Windows editors write it, is skipped at the very
// start of the input and nowhere else.
TEST(BatchMode, SkipsAByteOrderMarkAtTheStart) {
    const std::string bom = "\xEF\xBB\xBF";
    // The second mark stands at the start of a line but not of the input. It stays part of the
    // amount, which is then no number.
    EXPECT_EQ(
        run({"--batch"}, bom + "500\t360\t1,00\tmonatlich\n" + bom + "500\t360\t1,00\tmonatlich\n")
            .out,
        "ok\t360\t5,02\t1,00\nwarning\t1\tAnlage-Betrag ungültig!\n");
    // After the mark is skipped the line begins with a TAB, so the first of its four fields is
    // empty. The answer is a warning for the amount and not an error for the number of fields.
    EXPECT_EQ(run({"--batch"}, bom + "\t360\t1,00\tmonatlich\n").out,
              "warning\t1\tAnlage-Betrag ungültig!\n");
    // Only the whole mark: its first two bytes are the start of a text.
    EXPECT_EQ(run({"--batch"}, "\xEF\xBB"
                               "500\t360\t1,00\tmonatlich\n")
                  .out,
              "warning\t1\tAnlage-Betrag ungültig!\n");
}

// No input means no lines, not one empty line; an empty line would be answered with an error for
// its number of fields.
TEST(BatchMode, EmptyInputGivesNoLines) {
    const Outcome r = run({"--batch"});
    EXPECT_EQ(r.code, cli::ExitSuccess);
    EXPECT_EQ(r.out, "");
}

// The exact values: the end capital in its shortest form, the extended
// values with 21 significant digits; the same record in both modes.
TEST(ExactMode, AddsTheThreeValuesInBothModes) {
    // The worked example of the quarterly crediting: 484 EUR, 334 days, 3,89 %
    // (its interest and yield there to 20 significant digits, here to 21).
    const std::string endkapital = "501.70420308866636";
    // 21 digits are what an extended value with its 64-bit significand needs to be read back
    // unchanged. The interest agrees with the end capital above: 501.70420308866636 - 484 =
    // 17.70420308866636, with further digits that the double of the end capital does not hold.
    const std::string zinsertrag = "1.77042030886663610545e+01";
    const std::string rendite = "3.94263937739390432223e+00";

    // The exact fields follow the plain ones in the same record, so a reader that knows just the
    // first four fields finds them unchanged.
    const Outcome batch =
        run({"--batch", "--exact", "--separator=,"}, "484\t334\t3,89\tvierteljährlich\n");
    EXPECT_EQ(batch.out,
              "ok\t334\t17,70\t3,94\t" + endkapital + "\t" + zinsertrag + "\t" + rendite + "\n");

    // Here the separator ',' comes from the default in run(). It changes the rounded lines, while
    // the exact ones have a point as they do in the batch record.
    const Outcome single = run({"--exact", "484", "334", "3,89", "vierteljährlich"});
    EXPECT_EQ(single.out, "Anlagedauer: 334\nZinsertrag: 17,70\nRendite: 3,94\n"
                          "Endkapital: " +
                              endkapital + "\nZinsertrag exakt: " + zinsertrag +
                              "\nRendite exakt: " + rendite + "\n");
}

// The plan: the header and a row for each period; the refusals, the overflow
// and wrong use exactly as for one case, with nothing on standard output.
const std::string PlanHeader = "Periode\tTag\tZinsgutschrift\tZinsen bisher\tKapital\n";

// A suite of its own, so that the cases for --plan get their own table and names; the type of a
// case is shared with the single mode.
class PlanMode : public ::testing::TestWithParam<SingleCase> {};

TEST_P(PlanMode, KeepsTheContractOfOneCase) {
    const auto& c = GetParam();
    const Outcome r = run(c.args);
    EXPECT_EQ(r.code, c.code);
    // Sums are formed before rounding. In the case of two months 0.41666... + 0.41701... =
    // 0.83368... gives 0,83, although the two credits are each shown as 0,42. With 45.7 days the
    // duration is cut to 45, and the last period of 15 days earns 500.41666... * 15/36000 =
    // 0.20850..., in all 0.62517... or 0.63.
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
}

// 500 EUR at 1 percent earn 500 * 30/36000 = 0.41666... in the first month,
// on 500.41666... the next (0.41701...); a last half month earns half that.
INSTANTIATE_TEST_SUITE_P(
    Cli, PlanMode,
    ::testing::Values(
        SingleCase{"TwoMonths",
                   {"--plan", "500", "60", "1,00", "monatlich"},
                   cli::ExitSuccess,
                   PlanHeader + "1\t30\t0,42\t0,42\t500,42\n2\t60\t0,42\t0,83\t500,83\n",
                   ""},
        SingleCase{"LastPeriodIncomplete",
                   {"500", "45.7", "1.00", "monatlich", "--plan", "--separator=."},
                   cli::ExitSuccess,
                   PlanHeader + "1\t30\t0.42\t0.42\t500.42\n2\t45\t0.21\t0.63\t500.63\n",
                   ""},
        SingleCase{"ShorterThanOnePeriod",
                   {"--plan", "500", "29", "1,00", "monatlich"},
                   cli::ExitSuccess,
                   PlanHeader + "1\t29\t0,40\t0,40\t500,40\n",
                   ""},
        SingleCase{"Refused",
                   {"--plan", "500", "360", "1,00", ""},
                   cli::ExitRefused,
                   "",
                   "Bitte Zinsverrechnung auswählen!\n"},
        SingleCase{"OverflowWithoutPartialTable",
                   {"--plan", "1e300", "50000", "90", "monatlich"},
                   cli::ExitComputationError,
                   "",
                   "Gleitkommaüberlauf.\n"},
        SingleCase{"WithBatch",
                   {"--batch", "--plan"},
                   cli::ExitWrongUse,
                   "",
                   "ostavel-calc: --plan answers one case; it cannot be used with --batch\n" +
                       Hint},
        SingleCase{"FiveTexts",
                   {"--plan", "500", "360", "1,00", "monatlich", "x"},
                   cli::ExitWrongUse,
                   "",
                   "ostavel-calc: expected 4 texts AMOUNT DAYS RATE INTERVAL, got 5\n" + Hint}),
    [](const auto& info) { return info.param.name; });

// Splits a table into rows and fields for the comparison by column. It expects lines that end with
// a plain line feed, since getline removes nothing else and a CR would stay in the last field.
std::vector<std::vector<std::string>> rowsOf(const std::string& table) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        // Starts with one empty field, so n TABs always give n + 1 fields and empty ones are kept:
        // "a", two TABs and "b" become "a", "" and "b".
        std::vector<std::string> fields(1);
        for (const char c : line) {
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        rows.push_back(fields);
    }
    return rows;
}

// With --exact the last row is the single case's exact answer (the worked
// quarterly example), and every exact field reads back to the value behind
// the plain table's text in the same row.
TEST(PlanMode, ExactFieldsReadBackToThePlainOnes) {
    const std::vector<std::string> texts = {"484", "334", "3,89", "vierteljährlich"};
    // The two command lines differ in --exact alone, so the rows of both tables belong to the same
    // periods and can be compared one by one.
    std::vector<std::string> args = {"--plan"}, exactArgs = {"--plan", "--exact"};
    args.insert(args.end(), texts.begin(), texts.end());
    exactArgs.insert(exactArgs.end(), texts.begin(), texts.end());
    const Outcome plain = run(args), exact = run(exactArgs);
    ASSERT_EQ(exact.code, cli::ExitSuccess);
    ASSERT_EQ(exact.err, "");
    const auto plainRows = rowsOf(plain.out), exactRows = rowsOf(exact.out);
    // 334 days make three full quarters of 90 days and a rest of 64. This and the next check are
    // ASSERTs because the lines below index the rows directly.
    ASSERT_EQ(exactRows.size(), 5u); // the header and days 90, 180, 270, 334
    ASSERT_EQ(plainRows.size(), exactRows.size());
    // The header has no exact variant: --exact changes the form of the last three fields and adds
    // no columns.
    EXPECT_EQ(exactRows[0], plainRows[0]);
    EXPECT_EQ(exactRows[4][1], "334");
    EXPECT_EQ(exactRows[4][3], "1.77042030886663610545e+01");
    EXPECT_EQ(exactRows[4][4], "501.70420308866636");
    // The same value as in the exact row, rounded to two places: 17.7042... becomes 17,70.
    EXPECT_EQ(plainRows[4][3], "17,70");
    // Row 0 is the header and has no numbers to read back.
    for (std::size_t k = 1; k < exactRows.size(); ++k) {
        const auto& e = exactRows[k];
        const auto& p = plainRows[k];
        ASSERT_EQ(e.size(), 5u);
        EXPECT_EQ(e[0], p[0]);
        EXPECT_EQ(e[1], p[1]);
        // These two columns hold extended values and are read with StrToFloat. The capital in
        // column 4 is a double in its shortest form and needs the other way below.
        for (const std::size_t column : {2, 3}) {
            // 21 digits name one extended value: it reads back and writes the same.
            const Extended value = StrToFloat(e[column], U'.');
            // Reading and writing again must give the identical text. A digit too few or a detour
            // through a double would change the last places.
            EXPECT_EQ(FormatExtendedExact(value), e[column]);
            // The plain table must be the rounding of this very value and not of one computed or
            // rounded separately.
            EXPECT_EQ(FormatFloat(value, U','), p[column]) << "row " << k;
        }
        // strtod expects the decimal point of the C locale, which a process has until it calls
        // setlocale; with a comma it would stop at the point and lose the fraction. The shortest
        // form of a double reads back to exactly that double, and widening it to Extended on the
        // next line changes nothing.
        const double kapital = std::strtod(e[4].c_str(), nullptr);
        EXPECT_EQ(FormatFloat(Extended(kapital), U','), p[4]) << "row " << k;
    }
}

TEST(PlanMode, LinesEndAsTheSystemWants) {
    // Both the header and the rows must have the given line end. The single row covers 29 days,
    // less than one period: 500 * 29/36000 = 0.4027... gives 0,40.
    EXPECT_EQ(run({"--plan", "500", "29", "1,00", "monatlich"}, "", ',', "\r\n").out,
              "Periode\tTag\tZinsgutschrift\tZinsen bisher\tKapital\r\n"
              "1\t29\t0,40\t0,40\t500,40\r\n");
}

// Stream buffers that fail the way a full disk or an unreadable input does.
class FailingOutput : public std::streambuf {
protected:
    // The buffer has no put area, so nothing is stored and the first character written fails at
    // once. Single characters arrive here and strings in xsputn, hence both throw.
    int_type overflow(int_type) override {
        throw cli::StreamError("standard output", {ENOSPC, std::generic_category()});
    }
    std::streamsize xsputn(const char*, std::streamsize) override {
        throw cli::StreamError("standard output", {ENOSPC, std::generic_category()});
    }
};

// Fails without an exception: it returns what a streambuf returns when it cannot write. The stream
// learns that the output failed but not why, so the message can say no more than "write error".
class SilentlyFailingOutput : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

class FailingInput : public std::streambuf {
protected:
    // Without a get area the very first read ends here. A standard stream catches what its buffer
    // throws and just sets badbit, unless its exceptions() mask asks for badbit; the reason can
    // reach the caller only with that mask set.
    int_type underflow() override {
        throw cli::StreamError("standard input", {EISDIR, std::generic_category()});
    }
};

TEST(StreamErrors, EndTheProgramWithTheirReason) {
    // The expected reasons are taken from the library and not written out, because their wording
    // differs between systems.
    const std::string full = std::generic_category().message(ENOSPC);
    const std::string directory = std::generic_category().message(EISDIR);
    // The pointers do not own the buffers; these are declared before the table and live until the
    // end of the test.
    struct Case {
        std::vector<std::string> args;
        std::streambuf* in;
        std::streambuf* out;
        std::string err;
    };
    FailingOutput failingOutput;
    SilentlyFailingOutput silentOutput;
    FailingInput failingInput;
    // The input is shared and keeps its read position. A single case, a plan, help and version
    // need none of it, so one --batch case can use it; a second one would start where the first
    // stopped reading.
    std::stringbuf goodInput("500\t360\t1,00\tmonatlich\n"), goodOutput;
    // The plan over 50000 days would have 1667 rows, but the failure is reported once, with one
    // line. No hint follows, since the command line was right.
    const Case cases[] = {
        {{"500", "360", "1,00", "monatlich"},
         &goodInput,
         &failingOutput,
         "ostavel-calc: standard output: " + full + "\n"},
        {{"--batch"}, &goodInput, &failingOutput, "ostavel-calc: standard output: " + full + "\n"},
        {{"--plan", "500", "50000", "1,00", "monatlich"},
         &goodInput,
         &failingOutput,
         "ostavel-calc: standard output: " + full + "\n"},
        {{"--help"}, &goodInput, &failingOutput, "ostavel-calc: standard output: " + full + "\n"},
        {{"-V"}, &goodInput, &silentOutput, "ostavel-calc: standard output: write error\n"},
        {{"--batch"},
         &failingInput,
         &goodOutput,
         "ostavel-calc: standard input: " + directory + "\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "ostavel-calc");
        // New streams start with an exceptions() mask of goodbit, which means that they do not
        // throw. The checks at the end of the loop compare with that state, so Main must put back
        // whatever it sets while it runs.
        std::istream in(c.in);
        std::ostream out(c.out);
        std::ostringstream err;
        // args[1] is the first word after the program name and labels the case; each case has at
        // least one word, so the index is valid.
        EXPECT_EQ(cli::Main(args, in, out, err, ','), cli::ExitInputOutputError) << args[1];
        EXPECT_EQ(err.str(), c.err) << args[1];
        // The caller's streams keep their own exception settings.
        EXPECT_EQ(in.exceptions(), std::ios::goodbit);
        EXPECT_EQ(out.exceptions(), std::ios::goodbit);
    }
}

} // namespace
