// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz targets and the oracle tests hold the program to: the
// reading and writing rules for number texts and the calculate command.
//
// A second opinion, not shared code. The rules are written here a second time
// from their description, with nothing taken from calc/'s rules: the number
// scanner, the two-decimal cut, the bounds and the constant K, the interval
// list, the warnings and default texts, the separator's UTF-8 bytes, and the
// day loop of the interest computation. Shared code would only check that
// the program agrees with itself; a rule copied wrong in calc/ would pass.
//
// What it does share is the arithmetic underneath, not a rule: the extended
// precision roundings come from the x87 unit (long double, which its users
// require, see X87.h), so the day loop here is ordinary long double
// code, independent of calc/'s software Extended; the tests in tests/oracle
// hold that software against MPFR and x87. From calc/ it takes only the
// types it answers in (Warning, Zinsergebnis, Extended by its bits) and the
// start-up floating-point settings.

#include "calc/Berechnen.h"
#include "calc/Exceptions.h"
#include "tests/support/X87.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

using ostavel::DecimalSeparator;
using ostavel::Warning;

// The rules' numbers and texts, written out here.
inline constexpr long double RateFactor = 0x1.D208A5A912E32p-16; // 1/36000 as the nearest double
inline constexpr double LeastAmount = 1.0;
inline constexpr long double FewestDays = 1;
inline constexpr long double MostDays = 50000;
inline constexpr double LeastDailyRate = 0.00000003;
inline constexpr double GreatestDailyRate = 0.0025;
inline constexpr long double DaysPerYearPercent = 36000; // the yield's factor

struct Interval {
    std::string_view name;
    std::int32_t days;
};
inline constexpr std::array<Interval, 4> Intervals{
    {{"monatlich", 30}, {"vierteljährlich", 90}, {"halbjährlich", 180}, {"jährlich", 360}}};

inline std::string warningMessage(Warning warning) {
    switch (warning) {
    case Warning::Anlagebetrag:
        return "Anlage-Betrag ungültig!";
    case Warning::Anlagedauer:
        return "Anlage-Dauer ungültig!";
    case Warning::Zinssatz:
        return "Zinssatz ungültig!";
    case Warning::Zinsverrechnung:
        return "Bitte Zinsverrechnung auswählen!";
    }
    return "?";
}

// The separator as UTF-8; a value that is no character (a surrogate or
// beyond U+10FFFF) is written as U+FFFD.
inline std::string utf8(DecimalSeparator c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    const auto byte = [](std::uint32_t v) { return static_cast<char>(v); };
    if (c < 0x80)
        return std::string(1, byte(c));
    if (c < 0x800)
        return {byte(0xC0 | (c >> 6)), byte(0x80 | (c & 0x3F))};
    if (c < 0x10000)
        return {byte(0xE0 | (c >> 12)), byte(0x80 | ((c >> 6) & 0x3F)), byte(0x80 | (c & 0x3F))};
    return {byte(0xF0 | (c >> 18)), byte(0x80 | ((c >> 12) & 0x3F)), byte(0x80 | ((c >> 6) & 0x3F)),
            byte(0x80 | (c & 0x3F))};
}

// The text a refused entry gets back: its default, written with the
// separator in force.
inline std::string restoredText(Warning warning, DecimalSeparator separator) {
    switch (warning) {
    case Warning::Anlagebetrag:
        return "0";
    case Warning::Anlagedauer:
        return "360";
    case Warning::Zinssatz:
        return "1" + utf8(separator) + "00";
    case Warning::Zinsverrechnung:
        break;
    }
    return "";
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a number text by its rules: spaces, sign, digits, separator and
// digits, exponent (digits taken while it is below 500), spaces, end. The
// value is the decimal number rounded once to extended, here by strtold on a
// plain C-locale text; beyond the extended range the text is invalid.
inline std::optional<long double> readNumber(std::string_view text, DecimalSeparator separator) {
    const std::string sep = utf8(separator);
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    auto more = [&] { return i < text.size(); };

    while (more() && at(i) == ' ')
        ++i;
    std::string plain;
    if (more() && (at(i) == '+' || at(i) == '-'))
        plain += text[i++];
    std::string whole, fraction;
    while (more() && isDigit(at(i)))
        whole += text[i++];
    bool separatorSeen = false;
    if (text.substr(i, sep.size()) == sep) {
        separatorSeen = true;
        i += sep.size();
        while (more() && isDigit(at(i)))
            fraction += text[i++];
    }
    if (whole.empty() && !separatorSeen)
        return std::nullopt;
    long exponent = 0;
    bool exponentNegative = false;
    if (more() && (at(i) == 'e' || at(i) == 'E')) {
        ++i;
        if (more() && (at(i) == '+' || at(i) == '-'))
            exponentNegative = text[i++] == '-';
        while (more() && isDigit(at(i)) && exponent < 500)
            exponent = exponent * 10 + (text[i++] - '0');
    }
    while (more() && at(i) == ' ')
        ++i;
    if (more())
        return std::nullopt;

    plain += (whole.empty() ? "0" : whole) + "." + fraction + "e" + (exponentNegative ? "-" : "") +
             std::to_string(exponent);
    const long double value = std::strtold(plain.c_str(), nullptr);
    if (std::isinf(value))
        return std::nullopt;
    return value;
}

// Adds one to a run of decimal digits; true if it carried out of the front.
inline bool increment(std::string& digits) {
    for (std::size_t k = digits.size(); k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return false;
        }
        digits[k] = '0';
    }
    return true;
}

// Writes a finite value with the pattern "0.00", step by step as the rules
// say: 18 significant digits, the cut to two decimals (first dropped digit 5
// or more rounds away from zero), exponent form past 18 integer digits.
inline std::string writeTwoDecimals(long double value, DecimalSeparator separator) {
    const std::string sep = utf8(separator);
    const bool negative = std::signbit(value);
    const long double magnitude = std::fabs(value);
    if (magnitude == 0)
        return "0" + sep + "00";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", magnitude); // d.ddddddddddddddddde+X
    std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 17);
    int exponent = std::atoi(buf + 20); // magnitude = d.ddd * 10^exponent

    if (exponent >= 18) {
        std::string head = digits.substr(0, 15);
        if (digits[15] >= '5' && increment(head)) {
            head = "1" + std::string(14, '0');
            ++exponent;
        }
        while (head.size() > 1 && head.back() == '0')
            head.pop_back();
        std::string out = negative ? "-" : "";
        out += head[0];
        if (head.size() > 1)
            out += sep + head.substr(1);
        return out + "E" + std::to_string(exponent);
    }

    // The digits that stay, read as a whole number of hundredths.
    std::string cents;
    const int kept = exponent + 3;
    if (kept < 0) {
        cents = "0";
    } else if (kept == 0) {
        cents = digits[0] >= '5' ? "1" : "0";
    } else if (kept >= 18) {
        cents = digits + std::string(static_cast<std::size_t>(kept - 18), '0');
    } else {
        cents = digits.substr(0, static_cast<std::size_t>(kept));
        if (digits[static_cast<std::size_t>(kept)] >= '5' && increment(cents))
            cents = "1" + cents;
    }
    while (cents.size() > 1 && cents[0] == '0')
        cents.erase(0, 1);
    if (cents == "0")
        return "0" + sep + "00";
    while (cents.size() < 3)
        cents = "0" + cents;
    return (negative ? "-" : "") + cents.substr(0, cents.size() - 2) + sep +
           cents.substr(cents.size() - 2);
}

// The shape of a result text: [-]digits SEP two digits (no "-0,00", at most
// 18 integer digits), or [-]d[SEP digits]E power with the power 18 or more
// and at most 15 significant digits. Read by position, so that any
// separator, even a digit or 'E', leaves the shape recognisable.
inline bool allDigits(std::string_view s) {
    for (char c : s)
        if (!isDigit(c))
            return false;
    return true;
}

inline bool hasResultShape(std::string_view text, DecimalSeparator separator) {
    const std::string sep = utf8(separator);
    const bool negative = text.starts_with('-');
    const std::string_view body = text.substr(negative ? 1 : 0);

    // Fixed form.
    if (body.size() >= sep.size() + 3) {
        const std::string_view decimals = body.substr(body.size() - 2);
        const std::string_view mark = body.substr(body.size() - 2 - sep.size(), sep.size());
        const std::string_view whole = body.substr(0, body.size() - 2 - sep.size());
        if (allDigits(decimals) && mark == sep && !whole.empty() && whole.size() <= 18 &&
            allDigits(whole) && (whole.size() == 1 || whole[0] != '0'))
            return !(negative && whole == "0" && decimals == "00");
    }

    // Exponent form.
    const std::size_t e = body.rfind('E');
    if (e == std::string_view::npos)
        return false;
    const std::string_view power = body.substr(e + 1);
    const std::string_view mantissa = body.substr(0, e);
    if (power.empty() || power.size() > 5 || power[0] == '0' || !allDigits(power) ||
        std::stoi(std::string(power)) < 18)
        return false;
    if (mantissa.empty() || !isDigit(mantissa[0]) || mantissa[0] == '0')
        return false;
    if (mantissa.size() == 1)
        return true;
    const std::string_view rest = mantissa.substr(1);
    if (!rest.starts_with(sep))
        return false;
    const std::string_view fraction = rest.substr(sep.size());
    return !fraction.empty() && fraction.size() <= 14 && allDigits(fraction) &&
           fraction.back() != '0';
}

// How the calculate command must end for four entry texts, worked out by the
// rules: the first refused entry's warning, or the computed texts, or the
// overflow of the computation.
struct Expected {
    enum class Kind { Computed, Warned, Overflow } kind = Kind::Computed;
    ostavel::Warning warning{};
    std::int32_t days = 0; // once the duration passed
    std::string zinsertrag, rendite;
    ostavel::Zinsergebnis result{};
};

// The interest computation by its day loop, in x87 extended precision: every
// long double operation rounds once to 64 bits, every store into a double
// once more to 53. nullopt when a stored double overflows.
inline std::optional<ostavel::Zinsergebnis> interest(double P, std::int32_t N, double r,
                                                     std::int32_t T) {
    const auto store = [](long double v, double& to) {
        to = static_cast<double>(v);
        return !std::isinf(to);
    };
    double C = P;
    double D;
    double A = 0;
    if (!store(static_cast<long double>(r) * C, D))
        return std::nullopt;
    bool periodEnd = false;
    for (std::int32_t day = 1; day <= N; ++day) {
        if (!store(static_cast<long double>(A) + D, A))
            return std::nullopt;
        periodEnd = day % T == 0;
        if (periodEnd) {
            if (!store(static_cast<long double>(P) + A, C))
                return std::nullopt;
            if (!store(static_cast<long double>(r) * C, D))
                return std::nullopt;
        }
    }
    if (!periodEnd) {
        const long double rest = static_cast<long double>(N % T) * D;
        if (!store(rest + C, C))
            return std::nullopt;
    }
    const long double earned = static_cast<long double>(C) - P;
    long double yield = static_cast<long double>(C) / P;
    yield = yield - 1;
    yield = yield * DaysPerYearPercent;
    yield = yield / static_cast<long double>(N);
    return ostavel::Zinsergebnis{C, x87::toExtended(earned), x87::toExtended(yield)};
}

inline Expected expectCommand(std::string_view amount, std::string_view duration,
                              std::string_view rate, std::string_view interval,
                              DecimalSeparator separator) {
    Expected e;
    auto warned = [&](Warning w) {
        e.kind = Expected::Kind::Warned;
        e.warning = w;
        return e;
    };

    const auto a = readNumber(amount, separator);
    if (!a)
        return warned(Warning::Anlagebetrag);
    const double P = static_cast<double>(*a);
    if (std::isinf(P) || !(P >= LeastAmount))
        return warned(Warning::Anlagebetrag);

    const auto d = readNumber(duration, separator);
    if (!d)
        return warned(Warning::Anlagedauer);
    const long double whole = std::trunc(*d);
    if (!(whole >= FewestDays && whole <= MostDays))
        return warned(Warning::Anlagedauer);
    e.days = static_cast<std::int32_t>(whole);

    const auto x = readNumber(rate, separator);
    if (!x)
        return warned(Warning::Zinssatz);
    const long double product = *x * RateFactor;
    const double r = static_cast<double>(product);
    if (!(r <= GreatestDailyRate) || !(r >= LeastDailyRate))
        return warned(Warning::Zinssatz);

    std::int32_t T = 0;
    for (const Interval& i : Intervals)
        if (interval == i.name) {
            T = i.days;
            break;
        }
    if (T == 0)
        return warned(Warning::Zinsverrechnung);

    const auto result = interest(P, e.days, r, T);
    if (!result) {
        e.kind = Expected::Kind::Overflow;
        return e;
    }
    e.result = *result;
    e.zinsertrag = writeTwoDecimals(x87::toLongDouble(e.result.Zinsertrag), separator);
    e.rendite = writeTwoDecimals(x87::toLongDouble(e.result.Rendite), separator);
    return e;
}

} // namespace reference
