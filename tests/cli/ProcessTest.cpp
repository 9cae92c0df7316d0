// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The built program itself, through a shell, answers every command line as
// cli::Main does in the test's own process: the same exit code and the same
// bytes on both streams. What the answers are is ProgramTest's to say; this
// test holds the process to it, with the system's own streams, command line
// and locale, and with standard output or input failing.
#include "calc/FloatEnvironment.h"
#include "cli/Program.h"
#include "cli/StandardStreams.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

using Words = std::vector<std::string>;

struct Outcome {
    int code = -1;
    std::string out, err;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "exit " << o.code << ", out " << ::testing::PrintToString(o.out) << ", err "
        << ::testing::PrintToString(o.err);
}

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string quoted(const std::string& word) {
    std::string q = "'";
    for (const char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs `ostavel-calc WORDS REDIRECT` through the shell with `input` on
// standard input; standard error goes to a file, standard output to the pipe
// unless REDIRECT sends it elsewhere.
Outcome process(const Words& words, const std::string& input = "", const std::string& redirect = "",
                const std::string& environment = "LC_ALL=C") {
    // One file per test process: ctest runs several at once, and other builds
    // on the machine share the temporary folder.
    const auto errFile = std::filesystem::path(::testing::TempDir()) /
                         ("ostavel-calc-stderr-" + std::to_string(getpid()));
    std::string command =
        "printf '%s' " + quoted(input) + " | " + environment + " " + quoted(OSTAVEL_CALC);
    for (const std::string& word : words)
        command += " " + quoted(word);
    command += " " + redirect + " 2>" + quoted(errFile.string());
    Outcome r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return r;
    char buffer[256];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = slurp(errFile);
    std::error_code ignored;
    std::filesystem::remove(errFile, ignored);
    return r;
}

// The same words through cli::Main, over the given stream buffers.
Outcome inProcess(Words words, std::streambuf& input, std::streambuf& output,
                  ostavel::DecimalSeparator localeSeparator) {
    ostavel::InitFloatEnvironment();
    words.insert(words.begin(), "ostavel-calc");
    std::istream in(&input);
    std::ostream out(&output);
    std::ostringstream err;
    Outcome r;
    r.code = ostavel::cli::Main(words, in, out, err, localeSeparator);
    r.err = err.str();
    return r;
}

Outcome inProcess(const Words& words, const std::string& input = "",
                  ostavel::DecimalSeparator localeSeparator = '.') { // the C locale's
    std::stringbuf in(input), out;
    Outcome r = inProcess(words, in, out, localeSeparator);
    r.out = out.str();
    return r;
}

TEST(Process, AnswersAsTheProgramDoesInProcess) {
    struct Case {
        Words words;
        std::string input;
    };
    const Case cases[] = {
        {{"--separator=,", "500", "360", "1,00", "monatlich"}, ""},
        {{"--separator", ",", "500", "360", "1,00", "vierteljährlich"}, ""},
        {{"--separator", "\u00B7", "500", "30\u00B79", "1\u00B700", "halbjährlich"}, ""},
        {{"500", "360", "1.00", "monatlich"}, ""},
        {{"--exact", "484", "334", "3.89", "vierteljährlich"}, ""},
        {{"500", "360", "1,00", "monatlich"}, ""}, // no number in the C locale
        {{"--separator=,", "0", "360", "1,00", "monatlich"}, ""},
        {{"--separator=,", "1e300", "50000", "90", "monatlich"}, ""},
        {{"--", "--5", "360", "1.00", "jährlich"}, ""},
        {{"500", "360", "1.00", ""}, ""},
        {{"500", "360", "1.00"}, ""},
        {{"--what"}, ""},
        {{"--separator"}, ""},
        {{"--help"}, ""},
        {{"-h"}, ""},
        {{"--version"}, ""},
        {{"-V"}, ""},
        {{"--batch", "--separator=,"}, ""},
        {{"--batch", "--separator=,"}, "500\t360\t1,00\tmonatlich\r\n0\t1\t1\t"},
        {{"--batch", "--exact"},
         "484\t334\t3.89\tvierteljährlich\n500\t360\n1e300\t50000\t90\t"
         "monatlich\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(process(c.words, c.input), inProcess(c.words, c.input))
            << ::testing::PrintToString(c.words);
}

// Without --separator the program takes the separator of the user's locale.
// The test builds a German locale of its own, since few machines have one.
TEST(Process, DefaultSeparatorComesFromTheLocale) {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("ostavel-locales-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string build =
        "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 here";
    // glibc's newlocale() keeps a copy of LOCPATH for good; a leak checker
    // must not take that for the program's.
    const auto suppressions = dir / "lsan-suppressions";
    std::ofstream(suppressions) << "leak:__argz_add_sep\n";
    const std::string german =
        "LSAN_OPTIONS=print_suppressions=0:suppressions=" + quoted(suppressions.string()) +
        " LOCPATH=" + quoted(dir.string()) + " LC_ALL=de_DE.UTF-8";
    const Words words = {"500", "360", "1,00", "monatlich"};
    const Outcome answer = process(words, "", "", german);
    EXPECT_EQ(answer, inProcess(words, "", ','));
    EXPECT_EQ(answer.code, 0) << "the German separator is ','";
    // The same texts in the C locale: "1,00" is no number there.
    EXPECT_EQ(process(words), inProcess(words, "", '.'));
    EXPECT_NE(process(words).code, 0);
    std::filesystem::remove_all(dir);
}

// Stream buffers that fail as a full disk or a directory in place of the
// input makes the program's own buffers fail.
class FullDisk : public std::streambuf {
protected:
    int_type overflow(int_type) override { fail(); }
    std::streamsize xsputn(const char*, std::streamsize) override { fail(); }

private:
    [[noreturn]] static void fail() {
        throw ostavel::cli::StreamError("standard output", {ENOSPC, std::generic_category()});
    }
};

class DirectoryInput : public std::streambuf {
protected:
    int_type underflow() override {
        throw ostavel::cli::StreamError("standard input", {EISDIR, std::generic_category()});
    }
};

// A full disk, or a directory in place of the input, is an error with a
// reason, never a silent success.
TEST(Process, FailingOutputOrInputEndsAsInProcess) {
    const std::string input = "500\t360\t1.00\tmonatlich\n";
    const Words cases[] = {
        {"500", "360", "1.00", "monatlich"},
        {"--exact", "500", "360", "1.00", "monatlich"},
        {"--batch"},
        {"--help"},
        {"--version"},
        {"0", "360", "1.00", "monatlich"}, // refused: nothing to write, so no failure
    };
    for (const Words& words : cases) {
        std::stringbuf in(input);
        FullDisk full;
        const Outcome want = inProcess(words, in, full, '.');
        EXPECT_EQ(process(words, input, "> /dev/full"), want) << ::testing::PrintToString(words);
    }
    DirectoryInput directory;
    std::stringbuf out;
    Outcome want = inProcess({"--batch"}, directory, out, '.');
    want.out = out.str();
    EXPECT_EQ(process({"--batch"}, "", "< /"), want);
    EXPECT_NE(want.code, 0);
}

} // namespace
