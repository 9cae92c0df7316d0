// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/NumberText.h"
#include "calc/Window.h"

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostavel::cli {

// The names of the entries' texts on the command line, in the order of the
// entries.
inline constexpr std::array<std::string_view, EntryCount> EntryNames{
    {"AMOUNT", "DAYS", "RATE", "INTERVAL"}};
static_assert(
    [] {
        for (const std::string_view name : EntryNames)
            if (name.empty())
                return false;
        return true;
    }(),
    "every entry has its name");

// The names joined by spaces: "AMOUNT DAYS RATE INTERVAL".
std::string EntryNameList();

// Characters that already mean something in a number text (the scanner's
// digits, signs, exponent letters and spaces) or in a batch line (TAB, CR,
// LF). As separator they would make a text read two ways: "5E02" from
// --separator=E reads back as 500.
inline constexpr std::u32string_view TakenCharacters = U"0123456789+-Ee \t\r\n";

// TakenCharacters in words, the digits as `digits` and the last two joined
// by `conjunction`: "digits, '+', '-', 'E', 'e', space, TAB, CR and LF".
std::string DescribeTakenCharacters(std::string_view digits, std::string_view conjunction);

// How the cases are computed and written.
struct Options {
    DecimalSeparator separator = '.';
    bool exact = false; // also the exact values behind the two-decimal texts
};

struct CommandLine {
    // Plan: one case, answered by its interest plan.
    enum class Mode { Single, Plan, Batch, Help, Version } mode = Mode::Single;
    Options options;
    std::vector<std::string> texts; // the entries' texts in single and plan mode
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
