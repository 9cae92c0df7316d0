// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Options.h"

#include "cli/Case.h"

#include <string>

#include <string_view>

namespace ostavel::cli {

namespace {

// Reads the command line into a CommandLine, or into a WrongUse whose message names the first
// thing found wrong. ParseCommandLine walks the words once, collecting texts and flags, and checks
// how they fit together only after the last word. The helpers before it check separators and word
// the messages, with quoted keeping odd bytes of the user's words out of them.
constexpr std::string_view SeparatorOption = "--separator";

// A control character as separator would break the lines and fields of the
// output.
bool isPrintable(char32_t c) {
    // 0x80 to 0x9F are control characters too, beside those below 0x20 and 0x7F.
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
}

// The length of the UTF-8 character that starts with this byte, or 0 where
// no character starts with it.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII characters, and bytes from 0xF5 on
    // would lead past U+10FFFF; like the continuation bytes 0x80 to 0xBF they give 0.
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
            // The length comes from the first byte alone, so the whole sequence still has to pass
            // SingleCharacter. At the end of the word substr hands over fewer bytes than that.
            if (const auto character = SingleCharacter(word.substr(i, length));
                character && isPrintable(*character)) {
                out += word.substr(i, length);
                i += length;
                continue;
            }
        }
        // Doubling the backslash keeps a typed "\n" of two characters apart from an escaped line
        // feed.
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
        // Only one byte was escaped, so the rest of a bad sequence is looked at afresh.
        ++i;
    }
    return out + "'";
}

} // namespace

std::string EntryNameList() {
    std::string list;
    for (const std::string_view name : EntryNames) {
        if (!list.empty())
            list += ' ';
        list += name;
    }
    return list;
}

std::string DescribeTakenCharacters(std::string_view digits, std::string_view conjunction) {
    std::vector<std::string> words;
    for (const char32_t c : TakenCharacters) {
        const bool digit = c >= U'0' && c <= U'9';
        // Neighbouring digits share one word: the ten digits at the front of TakenCharacters
        // become a single `digits`.
        if (digit && !words.empty() && words.back() == digits)
            continue;
        if (digit)
            words.emplace_back(digits);
        else if (c == U' ')
            words.emplace_back("space");
        else if (c == U'\t')
            words.emplace_back("TAB");
        else if (c == U'\r')
            words.emplace_back("CR");
        else if (c == U'\n')
            words.emplace_back("LF");
        else
            words.push_back("'" + Utf8(c) + "'");
    }
    std::string text;
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k > 0)
            text += k + 1 == words.size() ? " " + std::string(conjunction) + " " : ", ";
        text += words[k];
    }
    return text;
}

// Mode stays Single unless an option changes it. A repeated --separator overrides the one before,
// and with none the locale's separator stays.
std::variant<CommandLine, WrongUse> ParseCommandLine(const std::vector<std::string>& words,
                                                     DecimalSeparator localeSeparator) {
    CommandLine line;
    line.options.separator = localeSeparator;
    bool batch = false;
    bool plan = false;
    bool optionsEnded = false;

    auto setSeparator = [&](std::string_view text) -> std::optional<WrongUse> {
        const auto c = SingleCharacter(text);
        // Asked before isPrintable, so that a TAB is refused with the reason that it has a meaning
        // already, not as unprintable.
        if (c && TakenCharacters.find(*c) != std::u32string_view::npos)
            return WrongUse{"the separator cannot be " + quoted(text) + ": " +
                            DescribeTakenCharacters("digits", "and") +
                            " already have a meaning in a number or a batch line"};
        if (!c || !isPrintable(*c))
            return WrongUse{"the separator must be exactly one printable character, not " +
                            quoted(text)};
        line.options.separator = *c;
        return std::nullopt;
    };

    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::string_view word = words[k];
        // A lone "--" also starts with "--" and so reaches the next branch the first time; after
        // it even "--batch" or a second "--" is a text.
        if (optionsEnded || (!word.starts_with("--") && word != "-h" && word != "-V")) {
            line.texts.emplace_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--exact") {
            line.options.exact = true;
        } else if (word == "--batch") {
            batch = true;
        } else if (word == "--plan") {
            plan = true;
        } else if (word == "--help" || word == "-h") {
            // Returning here skips the checks after the loop, so "--batch --plan --help" still
            // gives help, while a wrong option before it has already ended the parse.
            line.mode = CommandLine::Mode::Help;
            return line;
        } else if (word == "--version" || word == "-V") {
            line.mode = CommandLine::Mode::Version;
            return line;
        } else if (word == SeparatorOption) {
            if (k + 1 == words.size())
                return WrongUse{"option '--separator' requires an argument"};
            // The next word is taken whatever it looks like: in "--separator --batch" the second
            // word is the argument, not an option.
            if (auto wrong = setSeparator(words[++k]))
                return *wrong;
        } else if (word.starts_with(SeparatorOption) && word[SeparatorOption.size()] == '=') {
            // The bare option was handled above, so a word with this prefix is longer and the
            // index in the condition is in range. "--separatorx" fails the '=' test and ends as
            // unrecognized.
            if (auto wrong = setSeparator(word.substr(SeparatorOption.size() + 1)))
                return *wrong;
        } else {
            return WrongUse{"unrecognized option " + quoted(word)};
        }
    }

    // Checked after the loop, so the order of the two options does not matter.
    if (batch && plan)
        return WrongUse{"--plan answers one case; it cannot be used with --batch"};
    if (batch) {
        if (!line.texts.empty())
            return WrongUse{"--batch reads its cases from standard input; unexpected text " +
                            quoted(line.texts.front())};
        line.mode = CommandLine::Mode::Batch;
        return line;
    }
    if (line.texts.size() != EntryCount)
        return WrongUse{"expected " + std::to_string(EntryCount) + " texts " + EntryNameList() +
                        ", got " + std::to_string(line.texts.size())};
    if (plan)
        line.mode = CommandLine::Mode::Plan;
    return line;
}

} // namespace ostavel::cli
