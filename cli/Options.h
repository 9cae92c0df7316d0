// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/NumberText.h"

#include <string>
#include <variant>
#include <vector>

namespace ostavel::cli {

// How the cases are computed and written.
struct Options {
    DecimalSeparator separator = '.';
    bool exact = false; // also the exact values behind the two-decimal texts
};

struct CommandLine {
    enum class Mode { Single, Batch, Help, Version } mode = Mode::Single;
    Options options;
    std::vector<std::string> texts; // AMOUNT DAYS RATE INTERVAL in single mode
};

// What is wrong with a command line, in one line of words.
struct WrongUse {
    std::string message;
};

// Reads the words after the program name. Options come before, between or
// after the texts; a word that starts with a single '-' other than -h and -V
// is a text, so that "-5" reaches the amount's check; "--" ends the options.
// --help and --version act at once when they are reached.
std::variant<CommandLine, WrongUse> ParseCommandLine(const std::vector<std::string>& words,
                                                     DecimalSeparator localeSeparator);

} // namespace ostavel::cli
