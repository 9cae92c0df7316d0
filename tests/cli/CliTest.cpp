/*
 * Runs the ostavel-calc command and compares what it answers with texts written out here. All
 * tests but the last go through run(), which calls cli::Main inside the test process with string
 * streams in place of the real ones, so a test chooses the words, the batch input and the locale's
 * separator itself. The exact values are not written out in full but computed by calling
 * Zinsberechnung directly and formatted for the comparison. The last test starts the built program
 * through a shell and looks at its exit code and standard output.
 */
#include "calc/FloatEnvironment.h"
#include "calc/Zinsberechnung.h"
#include "cli/Batch.h"

#include "tests/oracle/X87.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace ostavel;

namespace {

struct Outcome {
    int code;
    std::string out, err;
};

// Main expects the program name as the first word, as a process gets it, so it is put in front
// here and a test passes only what follows. The separator defaults to ',' whatever the machine's
// locale is, which is why "1,00" is a number in every test that names no other.
Outcome run(std::vector<std::string> args, const std::string& input = "",
            DecimalSeparator localeSeparator = ',') {
    InitFloatEnvironment();
    args.insert(args.begin(), "ostavel-calc");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = cli::Main(args, in, out, err, localeSeparator);
    return {code, out.str(), err.str()};
}

struct SingleCase {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err; // checked when not empty; for code 2 a prefix
};

class Single : public ::testing::TestWithParam<SingleCase> {};

TEST_P(Single, KeepsTheContract) {
    const auto& c = GetParam();
    const Outcome r = run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, c.out);
    // For wrong use the table holds just the start of the message: rfind with position 0 can match
    // nowhere but at the beginning, so a result of 0 means that r.err starts with c.err. For the
    // other codes the whole text must agree, and an empty err demands an empty stream.
    if (c.code == 2)
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    else
        EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Single,
    ::testing::Values(
        SingleCase{{"500", "360", "1,00", "monatlich"},
                   0,
                   "Anlagedauer: 360\nZinsertrag: 5,02\nRendite: 1,00\n",
                   ""},
        SingleCase{{"--separator=.", "500", "360", "1.00", "monatlich"},
                   0,
                   "Anlagedauer: 360\nZinsertrag: 5.02\nRendite: 1.00\n",
                   ""},
        SingleCase{
            {"500", "360", "1,00", "monatlich", "--separator=."}, 1, "", "Zinssatz ungültig!\n"},
        SingleCase{{"-5", "360", "1,00", "monatlich"}, 1, "", "Anlage-Betrag ungültig!\n"},
        SingleCase{{"--", "--5", "360", "1,00", "monatlich"}, 1, "", "Anlage-Betrag ungültig!\n"},
        SingleCase{{"500", "0", "1,00", "monatlich"}, 1, "", "Anlage-Dauer ungültig!\n"},
        SingleCase{{"500", "360", "1,00", ""}, 1, "", "Bitte Zinsverrechnung auswählen!\n"},
        SingleCase{{"1e300", "50000", "90", "monatlich"}, 3, "", "Gleitkommaüberlauf.\n"},
        SingleCase{{"500", "360", "1,00"}, 2, "", "ostavel-calc: "},
        SingleCase{{}, 2, "", "ostavel-calc: "},
        SingleCase{{"--frobnicate", "500", "360", "1,00", "monatlich"}, 2, "", "ostavel-calc: "},
        SingleCase{{"--separator=", "500", "360", "1,00", "monatlich"}, 2, "", "ostavel-calc: "},
        SingleCase{{"--separator=,,", "500", "360", "1,00", "monatlich"}, 2, "", "ostavel-calc: "},
        SingleCase{{"--separator=\t", "500", "360", "1,00", "monatlich"}, 2, "", "ostavel-calc: "},
        SingleCase{{"--batch", "500"}, 2, "", "ostavel-calc: "}));

TEST(Single, DefaultSeparatorIsTheLocales) {
    EXPECT_EQ(run({"500", "360", "1.00", "monatlich"}, "", '.').out,
              "Anlagedauer: 360\nZinsertrag: 5.02\nRendite: 1.00\n");
    // The separator is a code point, not a byte: U+066B takes two bytes in UTF-8 and must be read
    // in the rate and written in both results as one character.
    EXPECT_EQ(run({"500", "360", "1\u066B00", "monatlich"}, "", U'\u066B').out,
              "Anlagedauer: 360\nZinsertrag: 5\u066B02\nRendite: 1\u066B00\n");
}

TEST(Batch, AnswersEveryLineWithOneLine) {
    // The line of odd bytes needs its length of 6, because a plain literal would end at the
    // leading NUL. Its three TABs make four fields, the last two of them empty, so it passes the
    // count of fields and is refused for its amount.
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
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    const std::string fields = "error\tZeile ungültig: vier durch TAB getrennte Texte erwartet, ";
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

// The exact values: the end capital in its shortest form, the extended
// values with 21 significant digits.
std::string exact21(Extended v) {
    char buf[64];
    // One digit before the point and 20 after it make the 21 significant digits; the longest
    // result fits the 64 characters easily.
    std::snprintf(buf, sizeof buf, "%.20Le", x87::toLongDouble(v));
    return buf;
}

TEST(Exact, AddsTheThreeValuesInBothModes) {
    // 90 is the length of a quarter in days, so 334 days are three full periods and a rest of 64.
    const Zinsergebnis z = Zinsberechnung(484, 334, dbl(StrToFloat("3,89", ',') * K), 90);
    EXPECT_EQ(exact21(z.Zinsertrag).substr(0, 20), "1.770420308866636105"); // worked example
    // "1." and 20 digits and "e+01" are 2 + 20 + 4 = 26 characters.
    EXPECT_EQ(exact21(z.Zinsertrag).size(), 26u);

    // The separator governs the rounded fields alone: 17,70 has a comma, while the exact fields
    // keep the point.
    const Outcome batch =
        run({"--batch", "--exact", "--separator=,"}, "484\t334\t3,89\tvierteljährlich\n");
    EXPECT_EQ(batch.out, "ok\t334\t17,70\t3,94\t501.70420308866636\t" + exact21(z.Zinsertrag) +
                             "\t" + exact21(z.Rendite) + "\n");

    const Outcome single = run({"--exact", "484", "334", "3,89", "vierteljährlich"});
    EXPECT_EQ(single.out, "Anlagedauer: 334\nZinsertrag: 17,70\nRendite: 3,94\n"
                          "Endkapital: 501.70420308866636\nZinsertrag exakt: " +
                              exact21(z.Zinsertrag) + "\nRendite exakt: " + exact21(z.Rendite) +
                              "\n");
}

TEST(Batch, EmptyInputGivesNoLines) {
    const Outcome r = run({"--batch"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
}

// The installed program itself: exit codes and streams through a real process.
TEST(Program, ExitCodesAndStreams) {
    struct Case {
        std::string args;
        int code;
        std::string out;
    };
    const Case cases[] = {
        {"--separator=, 500 360 1,00 monatlich", 0,
         "Anlagedauer: 360\nZinsertrag: 5,02\nRendite: 1,00\n"},
        {"--separator=, 0 360 1,00 monatlich", 1, ""},
        {"--separator=, 1e300 50000 90 monatlich", 3, ""},
        {"--what", 2, ""},
    };
    for (const auto& c : cases) {
        // The separator is given in each computing case because this process takes its default
        // from the user's locale. Standard error is thrown away, so the pipe carries standard
        // output and nothing else.
        const std::string command = std::string(OSTAVEL_CALC) + " " + c.args + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buf[256];
        // Reads until the program closes its end; the last piece is usually shorter than the
        // buffer, hence the append of n bytes.
        while (std::size_t n = fread(buf, 1, sizeof buf, pipe))
            out.append(buf, n);
        const int status = pclose(pipe);
        // WEXITSTATUS has a meaning only after a normal exit, so a process ended by a signal must
        // stop the test here.
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << c.args;
        EXPECT_EQ(out, c.out) << c.args;
    }
}

} // namespace
