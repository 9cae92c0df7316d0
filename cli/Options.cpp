// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Options.h"

#include "cli/Case.h"

#include <string_view>

namespace ostavel::cli {

namespace {

constexpr std::string_view SeparatorOption = "--separator";

// A control character as separator would break the lines and fields of the
// output.
bool isPrintable(char32_t c) {
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

// Characters that already mean something in a number text (the scanner's
// digits, signs, exponent letters and spaces) or in a batch line (TAB, CR,
// LF). As separator they would make a text read two ways: "5E02" from
// --separator=E reads back as 500.
constexpr std::u32string_view TakenCharacters = U"0123456789+-Ee \t\r\n";

// The length of the UTF-8 character that starts with this byte, or 0 where
// no character starts with it.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// A word of the command line inside a message: in quotes, its control
// characters and the bytes that are not UTF-8 escaped, so that the message
// stays one line of valid UTF-8.
std::string quoted(std::string_view word) {
    constexpr std::string_view Hex = "0123456789abcdef";
    std::string out = "'";
    for (std::size_t i = 0; i < word.size();) {
        const char c = word[i];
        const auto byte = static_cast<unsigned char>(c);
        const std::size_t length = utf8Length(byte);
        if (length > 1) {
            if (const auto character = SingleCharacter(word.substr(i, length));
                character && isPrintable(*character)) {
                out += word.substr(i, length);
                i += length;
                continue;
            }
        }
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (byte < 0x20 || byte >= 0x7F)
            out += {'\\', 'x', Hex[byte >> 4], Hex[byte & 0xF]};
        else
            out += c;
        ++i;
    }
    return out + "'";
}

} // namespace

std::variant<CommandLine, WrongUse> ParseCommandLine(const std::vector<std::string>& words,
                                                     DecimalSeparator localeSeparator) {
    CommandLine line;
    line.options.separator = localeSeparator;
    bool batch = false;
    bool optionsEnded = false;

    auto setSeparator = [&](std::string_view text) -> std::optional<WrongUse> {
        const auto c = SingleCharacter(text);
        if (c && TakenCharacters.find(*c) != std::u32string_view::npos)
            return WrongUse{"the separator cannot be " + quoted(text) +
                            ": digits, '+', '-', 'E', 'e', space, TAB, CR and LF already "
                            "have a meaning in a number or a batch line"};
        if (!c || !isPrintable(*c))
            return WrongUse{"the separator must be exactly one printable character, not " +
                            quoted(text)};
        line.options.separator = *c;
        return std::nullopt;
    };

    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string_view word = words[k];
        if (optionsEnded || (!word.starts_with("--") && word != "-h" && word != "-V")) {
            line.texts.emplace_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--exact") {
            line.options.exact = true;
        } else if (word == "--batch") {
            batch = true;
        } else if (word == "--help" || word == "-h") {
            line.mode = CommandLine::Mode::Help;
            return line;
        } else if (word == "--version" || word == "-V") {
            line.mode = CommandLine::Mode::Version;
            return line;
        } else if (word == SeparatorOption) {
            if (k + 1 == words.size())
                return WrongUse{"option '--separator' requires an argument"};
            if (auto wrong = setSeparator(words[++k]))
                return *wrong;
        } else if (word.starts_with(SeparatorOption) && word[SeparatorOption.size()] == '=') {
            if (auto wrong = setSeparator(word.substr(SeparatorOption.size() + 1)))
                return *wrong;
        } else {
            return WrongUse{"unrecognized option " + quoted(word)};
        }
    }

    if (batch) {
        if (!line.texts.empty())
            return WrongUse{"--batch reads its cases from standard input; unexpected text " +
                            quoted(line.texts.front())};
        line.mode = CommandLine::Mode::Batch;
        return line;
    }
    if (line.texts.size() != EntryCount)
        return WrongUse{"expected " + std::to_string(EntryCount) +
                        " texts AMOUNT DAYS RATE INTERVAL, got " +
                        std::to_string(line.texts.size())};
    return line;
}

} // namespace ostavel::cli
