// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seeded differential cases that every build of ostavel-calc must
// answer alike:
//   BATCH   one case a line for --batch, four TAB-separated texts (and some
//           lines that are not), written with ',' as the separator;
//   SINGLE  whole command lines for separate runs, each as its word count
//           and its words, every one ended by NUL.
// Usage: ostavel-make-cases SEED BATCH-COUNT SINGLE-COUNT CORPUS-DIR BATCH SINGLE
// The same seed gives the same files on every machine: only the raw output of
// std::mt19937_64, which the standard fixes, decides anything.

#include "calc/Window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each draw moves the one engine on, so the generators below take a Random by reference: a copy
// would repeat draws and change nothing in the original. Plain arithmetic on the raw output stands
// in for std::uniform_int_distribution and its kin, whose results may differ between standard
// libraries. unit() drops 11 of the 64 bits and scales the other 53 by 2^-53, so its largest value
// is just below 1 and converts without rounding.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // Below `n`, n > 0; the bias of the modulo does not matter here.
    std::uint64_t below(std::uint64_t n) { return engine_() % n; }
    // Both ends are included: between(1, 20) takes below(20), which is 0 to 19, and adds 1. `low`
    // must not be above `high`; with low == high + 1 the modulo would be by zero.
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(high - low + 1)));
    }
    // below(100) gives 0 to 99, so 0 percent never holds and 100 always does. It uses up one draw
    // whatever the outcome.
    bool chance(unsigned percent) { return below(100) < percent; }
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& items) {
        return items[below(N)];
    }
    // A double of 53 random bits in [0, 1).
    double unit() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }

private:
    std::mt19937_64 engine_;
};

// The crediting intervals are the window's own list.
using ostavel::Zinsverrechnungsarten;
// Near misses of real names: a capital, a trailing space, a spelling without the umlaut. Two
// entries are not valid UTF-8, a stray 0xFF and a lead byte cut off from its second byte. They can
// reach the batch file, while singleRuns throws away a run that holds one.
constexpr std::array<std::string_view, 8> WrongIntervals = {
    "", "Monatlich", "monatlich ", "jaehrlich", "x", "jährlich\xff", "halbj\xc3", "\xc3\xa4"};

// Leading zeros are possible and a count of 0 gives an empty text, which numberText relies on for
// a number with nothing before or after its separator.
std::string digits(Random& random, int count) {
    std::string s;
    for (int k = 0; k < count; ++k)
        s += static_cast<char>('0' + random.below(10));
    return s;
}

// A number text with ',' as separator: the shapes the reading rule knows,
// with and without everything optional.
std::string numberText(Random& random) {
    std::string s;
    if (random.chance(10))
        s += std::string(random.below(3) + 1, ' ');
    if (random.chance(15))
        s += random.chance(50) ? '-' : '+';
    // Mostly 0 to 6 digits, in one case of ten 0 to 29, which is more than a double can hold
    // exactly.
    const int whole = static_cast<int>(random.below(random.chance(10) ? 30 : 7));
    s += digits(random, whole);
    // Without whole digits the separator is always written. The fraction may be empty too, so
    // "12,", ",5" and a bare "," all occur.
    if (random.chance(50) || whole == 0) {
        s += ',';
        s += digits(random, static_cast<int>(random.below(random.chance(10) ? 30 : 5)));
    }
    if (random.chance(15)) {
        s += random.chance(50) ? 'e' : 'E';
        if (random.chance(50))
            s += random.chance(50) ? '-' : '+';
        // The exponent is mostly 0 to 39; one time in five it ranges up to 699, far enough to
        // leave the range of a double in either direction.
        s += std::to_string(random.below(random.chance(20) ? 700 : 40));
    }
    if (random.chance(10))
        s += std::string(random.below(3) + 1, ' ');
    return s;
}

// A number text that the rules refuse, or nearly so.
std::string brokenText(Random& random) {
    // The piece with the no-break space is written as two literals because a hex escape takes in
    // every hex digit after it: "\xa00" would be read as one escape that does not fit a char.
    static constexpr std::array<std::string_view, 24> pieces = {"",
                                                                " ",
                                                                "+",
                                                                "-",
                                                                ",",
                                                                ".",
                                                                "e",
                                                                "E5",
                                                                "1.000",
                                                                "1,000,00",
                                                                "1e",
                                                                "1e+",
                                                                "--1",
                                                                "+-1",
                                                                "1 000",
                                                                "€",
                                                                "1\xc2\xa0"
                                                                "0",
                                                                "0x10",
                                                                "inf",
                                                                "nan",
                                                                "1e500",
                                                                "1e4999",
                                                                "\xff",
                                                                "1,5\xc3\xa4"};
    std::string s = numberText(random);
    const std::string_view piece = random.pick(pieces);
    // The + 1 lets the piece also land behind the last character. With "12,5" and the piece "e",
    // position 2 gives "12e,5" and position 4 gives "12,5e". The empty piece leaves the number as
    // it was, so a valid text can come out as well.
    const std::size_t at = random.below(s.size() + 1);
    s.insert(at, piece);
    return s;
}

// %g drops trailing zeros and turns to the exponent form when the exponent is below -4 or not
// below the precision: 1234.5 with 2 digits becomes "1,2e+03", with 5 digits "1234,5". At the 21
// digits used at most, the text fits the buffer with room to spare.
std::string formatDouble(double value, int significant) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", significant, value);
    std::string s = buffer;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// One draw in six each goes to the range from 0.00108 to just over 90, to the fixed edge texts and
// to broken texts. The other half are everyday rates from 0.5 to 12.5 with up to four digits.
std::string rateText(Random& random) {
    switch (random.below(6)) {
    case 0:
        return formatDouble(0.00108 + random.unit() * 90, static_cast<int>(random.between(1, 20)));
    case 1: {
        // These lie on and around 0,00108 and 90, and some spell one value in several ways, such
        // as 90, 90,0 and 9e1. 89,9999999999999999 and 90,000000000000000001 are nearer to 90 than
        // its neighbouring doubles, so once rounded to double they can't be told from 90.
        static constexpr std::array<std::string_view, 14> bounds = {"90",
                                                                    "90,0",
                                                                    "90,01",
                                                                    "89,9999999999999999",
                                                                    "90,000000000000000001",
                                                                    "0,00108",
                                                                    "0,001",
                                                                    "0,00107999999",
                                                                    "0,0010800000000001",
                                                                    "0",
                                                                    "9e1",
                                                                    "1,08e-3",
                                                                    "100",
                                                                    "-1"};
        return std::string(random.pick(bounds));
    }
    case 2:
        return brokenText(random);
    default:
        return formatDouble(0.5 + random.unit() * 12, static_cast<int>(random.between(1, 4)));
    }
}

// Five draws in eight are short terms of 1 to 800 days; the rest are edge texts, any whole number
// up to 50000 and broken texts, one in eight each.
std::string daysText(Random& random) {
    switch (random.below(8)) {
    case 0: {
        // The fractions show whether a text is cut off, rounded or compared before that: 0,9 lies
        // below 1 and 1,9999 just below 2. 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits.
        static constexpr std::array<std::string_view, 16> bounds = {"1",
                                                                    "50000",
                                                                    "50001",
                                                                    "0",
                                                                    "0,9",
                                                                    "1,9999",
                                                                    "5e4",
                                                                    "5E4",
                                                                    "49999,99999999",
                                                                    "-1",
                                                                    " 45 ",
                                                                    "30,9",
                                                                    "4294967297",
                                                                    "1e300",
                                                                    "1e-300",
                                                                    "50000,0000000000000001"};
        return std::string(random.pick(bounds));
    }
    case 1:
        return std::to_string(random.between(1, 50000));
    case 2:
        return brokenText(random);
    default:
        return std::to_string(random.between(1, 800));
    }
}

std::string amountText(Random& random) {
    switch (random.below(8)) {
    case 0: {
        // Several of these tell number types apart. 1e400 and 1e-400 lie outside a double's range
        // but inside that of an 80-bit long double, whose smallest positive value is about
        // 3.6e-4951. 18446744073709551617 is 2^64 + 1, and 1,7976931348623157e308 is the largest
        // double.
        static constexpr std::array<std::string_view, 16> bounds = {"1",
                                                                    "0,99",
                                                                    "0,9999999999999999999",
                                                                    "1,0000000000000000001",
                                                                    ",",
                                                                    "1e3",
                                                                    "1e400",
                                                                    "1e308",
                                                                    "1,7976931348623157e308",
                                                                    "1e-4951",
                                                                    "3,6e-4951",
                                                                    "1e-400",
                                                                    "-5",
                                                                    "500",
                                                                    "0",
                                                                    "18446744073709551617"};
        return std::string(random.pick(bounds));
    }
    case 1:
        return brokenText(random);
    case 2:
        return numberText(random);
    default:
        // The exponential spreads the amounts evenly over the orders of magnitude, from 1 to e^25,
        // about 7.2e10. A plain uniform draw would give hardly any small ones.
        return formatDouble(std::exp(random.unit() * 25), static_cast<int>(random.between(1, 19)));
    }
}

// Nothing is escaped: a TAB inside a text would make an extra field and a newline an extra case,
// so callers keep both out of what they pass.
std::string line(std::string_view a, std::string_view b, std::string_view c, std::string_view d) {
    std::string s;
    s.append(a).append("\t").append(b).append("\t").append(c).append("\t").append(d);
    return s;
}

// One text in twenty comes from the wrong ones, and the second draw is made only from the list
// that was chosen.
std::string interval(Random& random) {
    return std::string(random.chance(95) ? random.pick(Zinsverrechnungsarten).Text
                                         : random.pick(WrongIntervals));
}

// Capitals near the overflow: an amount within a few powers of ten of the
// largest double, or one that the interest carries past it.
std::string overflowCase(Random& random) {
    // The exponent stays below 308.25, and 10^308.25 is about 1.778e308, still under the largest
    // double of about 1.798e308. So pow() never gives infinity, and rounding to three digits can't
    // lift the text over the limit either.
    const double exponent = 250 + random.unit() * 58.25;
    return line(formatDouble(std::pow(10.0, exponent), static_cast<int>(random.between(3, 20))),
                std::to_string(random.between(1, 50000)), rateText(random), interval(random));
}

// An interest earned close to the middle between two cents. With d days
// inside the first period the interest is near amount * rate * d / 36000, so
// the amount is chosen for a target of a whole number of cents and a half.
std::string nearTieCase(Random& random) {
    const auto& art = random.pick(Zinsverrechnungsarten);
    const int period = art.Verrechnungstage;
    // Staying at least one day short of the period keeps the simple interest formula valid, since
    // no interest has been credited yet.
    const std::int64_t days = random.between(1, period - 1);
    const double rate = static_cast<double>(random.between(1, 9000)) / 100;
    const double cents = static_cast<double>(random.between(1, 100000000)) + 0.5;
    // The formula solved for the amount; 36000 is 360 days times 100 for the percent. For 50.5
    // cents at 5 percent over 18 days: 0.505 / (5 * 18 / 36000) = 0.505 / 0.0025 = 202, and 202
    // earns 0.505 again.
    const double amount = cents / 100 / (rate * static_cast<double>(days) / 36000);
    // A small target with a high rate and many days gives less than 1: 1.5 cents at 90 percent
    // over 20 days needs only 0.3. The whole case is then drawn anew.
    if (amount < 1)
        return nearTieCase(random);
    // From 17 digits on the text names exactly this double; with 15 or 16 it may move a little to
    // either side of the tie. Four digits hold the rate in full, as it is at most 90 with two
    // decimals.
    return line(formatDouble(amount, static_cast<int>(random.between(15, 21))),
                std::to_string(days), formatDouble(rate, 4), art.Text);
}

// Binary mode keeps NUL and carriage return bytes as they are. A file that can't be opened reads
// as empty, and the callers' size checks then pass over it.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Empty parts are kept: n marks give n + 1 parts, so "a,,b" gives "a", "" and "b", and an empty
// input gives one empty part. A text that ends in the mark therefore ends in an empty part.
std::vector<std::string> split(std::string_view s, char mark) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = s.find(mark, start);
        parts.emplace_back(s.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// A directory is listed in no fixed order, so the sort is what keeps the corpus cases in the same
// places. A directory that does not exist gives an empty list, and subdirectories are not entered.
std::vector<fs::path> filesOf(const fs::path& dir) {
    std::vector<fs::path> files;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Accepts the empty text and refuses ASCII control characters, NUL and DEL among them. The lead
// byte gives the length; the further checks then shut out what has the right shape but is no
// character.
bool validUtf8WithoutControls(std::string_view s) {
    for (std::size_t k = 0; k < s.size();) {
        // char may be signed, and a negative value would spoil the shifts and comparisons below.
        const auto c = static_cast<unsigned char>(s[k]);
        std::size_t length = c < 0x80         ? 1
                             : (c >> 5) == 6  ? 2
                             : (c >> 4) == 14 ? 3
                             : (c >> 3) == 30 ? 4
                                              : 0;
        // Length 0 means a continuation byte or 0xF8 and above in the lead position. The check
        // against the end must come before the reads of s[k + j]: a text ending in 0xC3 asks for
        // two bytes and has one.
        if (length == 0 || k + length > s.size() || (length == 1 && (c < 0x20 || c == 0x7F)))
            return false;
        // 0xC0 and 0xC1 could only spell ASCII characters in two bytes, which UTF-8 forbids.
        if (length == 2 && c < 0xC2)
            return false;
        for (std::size_t j = 1; j < length; ++j)
            if ((static_cast<unsigned char>(s[k + j]) >> 6) != 2)
                return false;
        if (length == 3) {
            const auto c1 = static_cast<unsigned char>(s[k + 1]);
            // After 0xE0 a low second byte would be an overlong form of something below U+0800;
            // after 0xED a high one would be a surrogate, U+D800 to U+DFFF.
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0))
                return false;
        }
        if (length == 4) {
            const auto c1 = static_cast<unsigned char>(s[k + 1]);
            // The same for four bytes: overlong forms below U+10000 after 0xF0, and values above
            // U+10FFFF from 0xF4 0x90 on.
            if ((c == 0xF0 && c1 < 0x90) || c > 0xF4 || (c == 0xF4 && c1 >= 0x90))
                return false;
        }
        k += length;
    }
    return true;
}

// The batch lines the fuzz corpora hold: their texts as they are, since the
// run's separator need not be theirs.
std::vector<std::string> corpusLines(const fs::path& corpus) {
    std::vector<std::string> lines;
    for (const auto& file : filesOf(corpus / "batch")) {
        const std::string data = readFile(file);
        // The first two bytes are not part of the lines. A file ending in a newline adds an empty
        // line as its last case.
        if (data.size() > 2)
            for (auto& l : split(std::string_view(data).substr(2), '\n'))
                lines.push_back(std::move(l));
    }
    for (const char* name : {"berechnen", "main"}) {
        for (const auto& file : filesOf(corpus / name)) {
            const std::string data = readFile(file);
            if (data.size() < 2)
                continue;
            std::string_view words = std::string_view(data).substr(1);
            // Words end at the first 0x01 byte; without one, find() gives npos and substr() keeps
            // everything.
            words = words.substr(0, words.find('\x01'));
            std::string l;
            for (const auto& word : split(words, '\0'))
                l += (l.empty() ? "" : "\t") + word;
            // A newline left in a word would break this one case into two lines of the batch file.
            std::replace(l.begin(), l.end(), '\n', ' ');
            lines.push_back(l);
        }
    }
    for (const auto& file : filesOf(corpus / "strtofloat")) {
        const std::string data = readFile(file);
        // The search starts at 1 because byte 0 is dropped below. A TAB or newline in the text
        // would change the number of fields or lines.
        if (data.size() < 2 || data.find_first_of("\t\n", 1) != std::string::npos)
            continue;
        const std::string text = data.substr(1);
        // The same text is tried in each of the three number fields, with plain values in the
        // other two, so that it alone decides the outcome.
        lines.push_back(line(text, "360", "1,00", "monatlich"));
        lines.push_back(line("500", text, "1,00", "monatlich"));
        lines.push_back(line("500", "360", text, "monatlich"));
    }
    return lines;
}

// Command lines for single runs: every option in both spellings, non-ASCII
// texts and separators, wrong use, and the main fuzz corpus.
std::vector<std::vector<std::string>> singleRuns(Random& random, std::size_t count,
                                                 const fs::path& corpus) {
    // The fixed runs are kept whatever `count` says. The empty braces are a run without any word.
    // Literals are split after a hex escape where a hex digit follows, as in brokenText.
    std::vector<std::vector<std::string>> runs = {
        {"--help"},
        {"-h"},
        {"--version"},
        {"-V"},
        {},
        {"--batch", "x"},
        {"--frobnicate"},
        {"--s\xc3\xa9parateur=,"},
        {"--separator"},
        {"--separator=,,"},
        {"--separator=\xc2\xb7", "500", "360",
         "1\xc2\xb7"
         "00",
         "vierteljährlich"},
        {"--separator", "\xd9\xab", "500", "360",
         "1\xd9\xab"
         "5",
         "halbjährlich", "--exact"},
        {"--separator", "\xc3\xa4", "500",
         "3\xc3\xa4"
         "60",
         "1", "jährlich"},
        {"--", "--5", "360", "1", "monatlich"},
        {"500", "360", "1.00", "monatlich"}, // the locale's separator
        {"--exact", "500", "360", "1.5", "jährlich"},
        {"--separator=,", "1e300", "50000", "90", "monatlich"},
        {"--separator=,", " 500 ", " 45 ", "1,00", ""},
        {"--separator=,", "5\"00", "360", "1,00", "monatlich"},
        {"--separator=,", "500\\", "360\\\\", "1,00\\\"", "monatlich"},
    };
    for (const auto& file : filesOf(corpus / "main")) {
        const std::string data = readFile(file);
        if (data.size() < 2)
            continue;
        std::string_view words = std::string_view(data).substr(1);
        words = words.substr(0, words.find('\x01'));
        std::vector<std::string> run = split(words, '\0');
        if (std::all_of(run.begin(), run.end(), validUtf8WithoutControls))
            runs.push_back(run);
    }
    static constexpr std::array<std::string_view, 5> separators = {",", ".", "\xc2\xb7", "\xd9\xab",
                                                                   "\xe2\x80\x99"};
    // `count` includes the fixed and corpus runs; if they already reach it, nothing is drawn. A
    // refused run adds nothing, so the loop goes on until enough valid ones are there.
    while (runs.size() < count) {
        const std::string separator(random.pick(separators));
        // Builds a new text because the separator may take several bytes: "1,5" with the middle
        // dot grows from three bytes to four, which a replacement char by char could not do.
        auto withSeparator = [&](std::string text) {
            std::string out;
            for (const char c : text)
                out += c == ',' ? separator : std::string(1, c);
            return out;
        };
        std::vector<std::string> run;
        if (random.chance(50))
            run.push_back("--exact");
        const bool joined = random.chance(50);
        if (joined)
            run.push_back("--separator=" + separator);
        else
            run.insert(run.end(), {"--separator", separator});
        std::string amount =
            random.chance(20) ? amountText(random) : formatDouble(1 + random.unit() * 1e6, 8);
        // By the usual convention "--" ends the options, so an amount like -5 is taken as a value.
        // One with a space before its sign does not start with "-" and needs no such mark.
        if (amount.starts_with("-"))
            run.push_back("--");
        run.push_back(withSeparator(amount));
        run.push_back(withSeparator(random.chance(20) ? daysText(random)
                                                      : std::to_string(random.between(1, 1000))));
        run.push_back(withSeparator(rateText(random)));
        run.push_back(interval(random));
        if (std::all_of(run.begin(), run.end(), validUtf8WithoutControls))
            runs.push_back(run);
    }
    return runs;
}

// Command lines for --plan: for every interval a term shorter than one
// period, one period, a multiple of it and a term that ends inside a period,
// each with --exact and without; the longest plan (1667 rows) at the lowest
// and the highest rate; an overflow in the middle of the term; a refused
// entry; and --plan with --batch. Amounts, rates and separators are drawn.
std::vector<std::vector<std::string>> planRuns(Random& random) {
    // In the run from 1e307, ten years at 90 percent, the capital grows by 1.9 a year: after four
    // years it is about 1.30e308, after five about 2.48e308 and past the largest double.
    std::vector<std::vector<std::string>> runs = {
        {"--plan", "--separator=,", "1000", "50000", "0,0011", "monatlich"},
        {"--plan", "--exact", "--separator=,", "1234,56", "50000", "90", "monatlich"},
        {"--plan", "--separator=,", "1e300", "50000", "90", "monatlich"},
        {"--plan", "--exact", "--separator=,", "1e307", "3600", "90", "jährlich"},
        {"--plan", "--separator=,", "500", "360", "abc", "monatlich"},
        {"--plan", "--batch"},
    };
    static constexpr std::array<std::string_view, 3> separators = {",", ".", "\xc2\xb7"};
    for (const auto& art : Zinsverrechnungsarten) {
        const std::int64_t period = art.Verrechnungstage;
        // The - 1 keeps the longest term within 50000 days. For a period of 30, 50000 / 30 is
        // 1666, so at most 1665 periods and 29 days are drawn, 49979 in all; with 1666 periods it
        // could be 50009.
        const std::int64_t periods = random.between(2, 50000 / period - 1);
        const std::array<std::int64_t, 4> terms = {
            random.between(1, period - 1), period, periods * period,
            periods * period + random.between(1, period - 1)};
        for (const std::int64_t days : terms) {
            // Separator, amount and rate are drawn again for each run, so the runs with and
            // without --exact are separate cases and not a pair over the same numbers.
            for (const bool exact : {false, true}) {
                const std::string separator(random.pick(separators));
                auto withSeparator = [&](const std::string& text) {
                    std::string out;
                    for (const char c : text)
                        out += c == ',' ? separator : std::string(1, c);
                    return out;
                };
                std::vector<std::string> run = {"--plan"};
                if (exact)
                    run.push_back("--exact");
                run.push_back("--separator=" + separator);
                run.push_back(withSeparator(formatDouble(1 + random.unit() * 1e6, 8)));
                run.push_back(std::to_string(days));
                run.push_back(withSeparator(formatDouble(0.01 + random.unit() * 12, 3)));
                run.push_back(std::string(art.Text));
                runs.push_back(run);
            }
        }
    }
    return runs;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: ostavel-make-cases SEED BATCH-COUNT SINGLE-COUNT CORPUS-DIR BATCH "
                     "SINGLE\n";
        return 2;
    }
    // This generator serves the batch lines first and singleRuns after them. Another batch count,
    // or a corpus that leaves more or fewer lines to draw, therefore also changes the drawn single
    // runs. A seed or count that does not start with a number reads as 0.
    Random random(std::strtoull(argv[1], nullptr, 10));
    const std::size_t batchCount = std::strtoull(argv[2], nullptr, 10);
    const std::size_t singleCount = std::strtoull(argv[3], nullptr, 10);
    const fs::path corpus = argv[4];

    std::vector<std::string> lines = corpusLines(corpus);
    // Corpus lines come first and are all kept, even beyond the count asked for; only the
    // remainder is drawn.
    while (lines.size() < batchCount) {
        // Shares of the drawn lines: 40 percent mixed edge cases, 15 near ties, 7 overflows, 8
        // long numbers, 2 with changed fields and 28 ordinary deposits.
        const auto kind = random.below(100);
        if (kind < 40)
            lines.push_back(
                line(amountText(random), daysText(random), rateText(random), interval(random)));
        else if (kind < 55)
            lines.push_back(nearTieCase(random));
        else if (kind < 62)
            lines.push_back(overflowCase(random));
        else if (kind < 70) // long texts and exponents in every entry
            lines.push_back(
                line(numberText(random), numberText(random), numberText(random), interval(random)));
        else if (kind < 72) { // lines that do not hold four texts
            std::string l =
                line(amountText(random), daysText(random), rateText(random), interval(random));
            l += random.chance(50) ? "\textra" : "";
            lines.push_back(random.chance(50) ? l : l.substr(0, l.rfind('\t')));
        } else // the usual: a deposit as a user would type it
            lines.push_back(line(formatDouble(1 + random.unit() * 1e5, 7),
                                 std::to_string(random.between(1, 720)),
                                 formatDouble(0.01 + random.unit() * 8, 3), interval(random)));
        if (random.chance(3))
            lines.back() += '\r'; // a line from Windows
    }

    // Binary mode keeps every '\n' a single byte on Windows too; otherwise the lines given a '\r'
    // on purpose would not differ from the rest.
    std::ofstream batch(argv[5], std::ios::binary);
    for (const auto& l : lines)
        batch << l << '\n';
    std::ofstream single(argv[6], std::ios::binary);
    // The plan's runs draw from a generator of their own, so that the other
    // cases stay those of the seed.
    Random planRandom(std::strtoull(argv[1], nullptr, 10) ^ 0x9E3779B97F4A7C15u);
    auto runs = singleRuns(random, singleCount, corpus);
    for (auto& run : planRuns(planRandom))
        runs.push_back(std::move(run));
    for (const auto& run : runs) {
        // The count is written as decimal text: the run 500 360 becomes "2", "500" and "360", each
        // followed by NUL, and a run without words is just "0" and NUL. '\0' must stay a char,
        // since the string "\0" would write nothing.
        single << run.size() << '\0';
        for (const auto& word : run)
            single << word << '\0';
    }
    // A stream that has failed stays failed, so this one look at the end also covers a file that
    // could not be opened.
    return batch && single ? 0 : 1;
}
