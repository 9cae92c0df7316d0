// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/FloatEnvironment.h"
#include "cli/Program.h"
#include "cli/StandardStreams.h"
#include "cli/System.h"

#include <cstdio>
#include <iostream>

// Hands Main the command-line words, streams over stdin and stdout, the locale's decimal separator
// and the line ending, and returns its result as the exit code.
int main(int argc, char** argv) {
    using namespace ostavel::cli;
    // Process-wide settings come first: floating point before Main calculates, stream mode before
    // the buffers wrap stdin and stdout.
    ostavel::InitFloatEnvironment();
    system::UseBinaryStandardStreams();
    StdioBuffer input(stdin, "standard input"), output(stdout, "standard output");
    std::istream in(&input);
    std::ostream out(&output);
    return Main(system::CommandLineWords(argc, argv), in, out, std::cerr,
                system::LocaleDecimalSeparator(), system::LineEnd);
}
