// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The built program itself, through a shell: exit codes, both streams, and
// what happens when standard output or input fails.
#include "cli/ExitCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int code = -1;
    std::string out, err;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `ostavel-calc ARGS` through the shell (so ARGS may redirect) with
// `input` on standard input; standard error goes to a file, standard output
// to the pipe unless ARGS redirect it. `input` holds no single quote.
Outcome run(const std::string& args, const std::string& input = "",
            const std::string& environment = "LC_ALL=C") {
    // One file per test process: ctest runs several at once, and other builds
    // on the machine share the temporary folder.
    const auto errFile = std::filesystem::path(::testing::TempDir()) /
                         ("ostavel-calc-stderr-" + std::to_string(getpid()));
    const std::string command = "printf '%s' '" + input + "' | " + environment + " '" +
                                std::string(OSTAVEL_CALC) + "' " + args + " 2>'" +
                                errFile.string() + "'";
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

TEST(Program, ExitCodesAndStreams) {
    struct Case {
        std::string args;
        int code;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"--separator=, 500 360 1,00 monatlich", ostavel::cli::ExitSuccess,
         "Anlagedauer: 360\nZinsertrag: 5,02\nRendite: 1,00\n", ""},
        {"--separator , 500 360 1,00 vierteljährlich", ostavel::cli::ExitSuccess,
         "Anlagedauer: 360\nZinsertrag: 5,02\nRendite: 1,00\n", ""},
        {"500 360 1.00 monatlich", ostavel::cli::ExitSuccess,
         "Anlagedauer: 360\nZinsertrag: 5.02\nRendite: 1.00\n", ""}, // C locale: '.'
        {"--separator=, 0 360 1,00 monatlich", ostavel::cli::ExitRefused, "",
         "Anlage-Betrag ungültig!\n"},
        {"--separator=, 1e300 50000 90 monatlich", ostavel::cli::ExitComputationError, "",
         "Gleitkommaüberlauf.\n"},
        {"--what", ostavel::cli::ExitWrongUse, "",
         "ostavel-calc: unrecognized option '--what'\n"
         "Try 'ostavel-calc --help' for more information.\n"},
        {"--batch --separator=, < /dev/null", ostavel::cli::ExitSuccess, "", ""},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
    const Outcome batch = run("--batch --separator=,", "500\t360\t1,00\tmonatlich\r\n0\t1\t1\t");
    EXPECT_EQ(batch.code, ostavel::cli::ExitSuccess);
    EXPECT_EQ(batch.out, "ok\t360\t5,02\t1,00\nwarning\t1\tAnlage-Betrag ungültig!\n");
    EXPECT_EQ(batch.err, "");
}

TEST(Program, HelpAndVersionOnStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        const Outcome r = run(option);
        EXPECT_EQ(r.code, ostavel::cli::ExitSuccess);
        EXPECT_TRUE(r.out.starts_with("Usage: ostavel-calc [--separator=C | --separator C] "
                                      "[--exact] AMOUNT DAYS RATE INTERVAL\n"))
            << r.out;
        EXPECT_EQ(r.err, "");
    }
    for (const char* option : {"--version", "-V"}) {
        const Outcome r = run(option);
        EXPECT_EQ(r.code, ostavel::cli::ExitSuccess);
        EXPECT_TRUE(r.out.starts_with("ostavel-calc " OSTAVEL_VERSION "\n")) << r.out;
        EXPECT_EQ(r.err, "");
    }
}

// Without --separator the program takes the separator of the user's locale.
// The test builds a German locale of its own, since few machines have one.
TEST(Program, DefaultSeparatorComesFromTheLocale) {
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
    const Outcome german =
        run("500 360 1,00 monatlich", "",
            "LSAN_OPTIONS=print_suppressions=0:suppressions='" + suppressions.string() +
                "' LOCPATH='" + dir.string() + "' LC_ALL=de_DE.UTF-8");
    EXPECT_EQ(german.code, ostavel::cli::ExitSuccess);
    EXPECT_EQ(german.out, "Anlagedauer: 360\nZinsertrag: 5,02\nRendite: 1,00\n");
    EXPECT_EQ(german.err, "");
    // The same texts in the C locale: "1,00" is no number there.
    EXPECT_EQ(run("500 360 1,00 monatlich").err, "Zinssatz ungültig!\n");
    std::filesystem::remove_all(dir);
}

// A full disk, or a directory in place of the input, is an error with a
// reason, never a silent success.
TEST(Program, FailedOutputOrInputEndsWithCodeFourAndTheReason) {
    const std::string full = "ostavel-calc: standard output: No space left on device\n";
    struct Case {
        std::string args;
        std::string err;
    };
    const Case cases[] = {
        {"500 360 1.00 monatlich > /dev/full", full},
        {"--exact 500 360 1.00 monatlich > /dev/full", full},
        {"--batch > /dev/full", full},
        {"--help > /dev/full", full},
        {"--version > /dev/full", full},
        {"--batch < /", "ostavel-calc: standard input: Is a directory\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(c.args, "500\t360\t1.00\tmonatlich\n");
        EXPECT_EQ(r.code, ostavel::cli::ExitInputOutputError) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
    // A refused case writes nothing to standard output, so a full disk does not matter.
    const Outcome refused = run("0 360 1.00 monatlich > /dev/full");
    EXPECT_EQ(refused.code, ostavel::cli::ExitRefused);
    EXPECT_EQ(refused.err, "Anlage-Betrag ungültig!\n");
}

} // namespace
