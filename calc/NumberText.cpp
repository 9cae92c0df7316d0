#include "NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace ostavel {

namespace {

// Writes the UTF-8 of one code point into out (room for 4 bytes); returns the
// number of bytes. An invalid code point gives U+FFFD.
std::size_t encodeUtf8(char32_t c, char* out) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// The separator's UTF-8 bytes, without allocating.
struct SeparatorBytes {
    std::array<char, 4> bytes{};
    std::size_t size;

    explicit SeparatorBytes(char32_t c) : size(encodeUtf8(c, bytes.data())) {}
    std::string_view view() const { return {bytes.data(), size}; }
};

} // namespace

std::string Utf8(char32_t c) {
    const SeparatorBytes bytes(c);
    return std::string(bytes.view());
}

std::optional<char32_t> SingleCharacter(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    const auto b0 = static_cast<unsigned char>(text[0]);
    std::size_t length;
    char32_t c;
    if (b0 < 0x80) {
        length = 1;
        c = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() != length)
        return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        if ((b & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000) || c > 0x10FFFF ||
        (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return c;
}

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A text may carry any number of digits. Rounding to extended needs only as
// many as the longest exact decimal expansion of a point halfway between two
// extended values (about 11500 for the smallest subnormals): past that, the
// dropped digits only tell whether the value lies above the kept ones, which
// one extra nonzero digit says just as well.
constexpr std::size_t KeptDigits = 11600;
constexpr long long PowerLimit = 30000; // far past both ends of the extended range

// The decimal power is the exponent less the number of digits after the
// separator; together with the digits gathered as one whole number it gives
// the value, rounded once to extended by the C library's exact conversion.
std::optional<long double> decimalToExtended(std::string_view intDigits,
                                             std::string_view fracDigits, long long power) {
    std::size_t skip = 0;
    const std::size_t total = intDigits.size() + fracDigits.size();
    auto digitAt = [&](std::size_t k) {
        return k < intDigits.size() ? intDigits[k] : fracDigits[k - intDigits.size()];
    };
    while (skip < total && digitAt(skip) == '0')
        ++skip;
    if (skip == total)
        return 0.0L;

    static thread_local std::array<char, KeptDigits + 32> buffer;
    std::size_t significant = total - skip;
    std::size_t kept = std::min(significant, KeptDigits);
    std::size_t pos = 0;
    for (std::size_t k = 0; k < kept; ++k)
        buffer[pos++] = digitAt(skip + k);
    power += static_cast<long long>(significant - kept);
    bool sticky = false;
    for (std::size_t k = skip + kept; k < total && !sticky; ++k)
        sticky = digitAt(k) != '0';
    if (sticky) {
        buffer[pos++] = '1';
        power -= 1;
    }
    power = std::clamp(power, -PowerLimit, PowerLimit);
    const int written = std::snprintf(buffer.data() + pos, buffer.size() - pos, "e%lld", power);
    if (written < 0)
        return std::nullopt;
    buffer[pos + static_cast<std::size_t>(written)] = '\0';
    char* end = nullptr;
    const long double value = std::strtold(buffer.data(), &end);
    if (std::isinf(value))
        return std::nullopt; // too large for extended
    return value;
}

} // namespace

std::optional<Extended> TryStrToFloat(std::string_view text, DecimalSeparator separator) {
    const SeparatorBytes sep(separator);
    const std::size_t n = text.size();
    std::size_t i = 0;

    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t intStart = i;
    while (i < n && isDigit(text[i]))
        ++i;
    const std::string_view intDigits = text.substr(intStart, i - intStart);
    bool tookMantissa = !intDigits.empty();
    std::string_view fracDigits;
    if (text.substr(i).starts_with(sep.view())) {
        i += sep.size;
        tookMantissa = true;
        const std::size_t fracStart = i;
        while (i < n && isDigit(text[i]))
            ++i;
        fracDigits = text.substr(fracStart, i - fracStart);
    }
    if (!tookMantissa)
        return std::nullopt;

    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        // Digits are taken only while the exponent read so far is below 500;
        // a digit left over then makes the text invalid below.
        while (i < n && isDigit(text[i]) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return std::nullopt;

    const long long power = exponent - static_cast<long long>(fracDigits.size());
    const auto magnitude = decimalToExtended(intDigits, fracDigits, power);
    if (!magnitude)
        return std::nullopt;
    return Extended::fromLongDouble(negative ? -*magnitude : *magnitude);
}

Extended StrToFloat(std::string_view text, DecimalSeparator separator) {
    if (auto value = TryStrToFloat(text, separator))
        return *value;
    throw EConvertError("'" + std::string(text) + "' ist kein gültiger Gleitkommawert");
}

namespace {

// Adds one unit in the last place of a run of decimal digits; true when the
// carry runs out of the front (all nines became zeros).
bool incrementDigits(char* first, char* last) {
    while (last != first) {
        --last;
        if (*last != '9') {
            ++*last;
            return false;
        }
        *last = '0';
    }
    return true;
}

} // namespace

std::string FormatFloat(std::string_view format, Extended value, DecimalSeparator separator) {
    if (format != "0.00")
        throw std::invalid_argument("FormatFloat: only the pattern \"0.00\" is supported");

    const long double v = value.value();
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v > 0 ? "INF" : "-INF";

    const SeparatorBytes sep(separator);
    const bool negative = std::signbit(v);
    const long double magnitude = std::fabs(v);

    // Step 1: the magnitude to 18 significant digits, correctly rounded.
    std::array<char, 18> digits;
    int exponent = 0; // magnitude = d0.d1...d17 * 10^exponent
    if (magnitude == 0) {
        digits.fill('0');
    } else {
        std::array<char, 48> sci;
        const auto result = std::to_chars(sci.data(), sci.data() + sci.size(), magnitude,
                                          std::chars_format::scientific, 17);
        // "d.ddddddddddddddddde[+-]xxxx"
        digits[0] = sci[0];
        std::copy(sci.begin() + 2, sci.begin() + 19, digits.begin() + 1);
        std::from_chars(sci.data() + 20 + (sci[20] == '+' ? 1 : 0), result.ptr, exponent);
    }

    std::string out;
    if (magnitude != 0 && exponent >= 18) {
        // More than 18 integer digits: exponent form with at most 15
        // significant digits, cut by the same rule.
        std::array<char, 15> head;
        std::copy(digits.begin(), digits.begin() + 15, head.begin());
        if (digits[15] >= '5' && incrementDigits(head.data(), head.data() + head.size())) {
            head.fill('0');
            head[0] = '1';
            ++exponent;
        }
        std::size_t used = head.size();
        while (used > 1 && head[used - 1] == '0')
            --used;
        if (negative)
            out += '-';
        out += head[0];
        if (used > 1) {
            out += sep.view();
            out.append(head.data() + 1, used - 1);
        }
        out += 'E';
        out += std::to_string(exponent);
        return out;
    }

    // Step 2: cut to two decimals. `cents` holds the kept digits, which read
    // as one whole number are the magnitude times 100.
    std::array<char, 20> cents;
    std::size_t length;
    const int kept = exponent + 3; // integer digits and two decimals
    if (magnitude == 0 || kept < 0) {
        cents[0] = '0';
        length = 1;
    } else if (kept == 0) {
        cents[0] = digits[0] >= '5' ? '1' : '0';
        length = 1;
    } else if (kept >= 18) {
        std::copy(digits.begin(), digits.end(), cents.begin());
        std::fill(cents.begin() + 18, cents.begin() + kept, '0');
        length = static_cast<std::size_t>(kept);
    } else {
        cents[0] = '0'; // room for a carry out of the front
        std::copy(digits.begin(), digits.begin() + kept, cents.begin() + 1);
        length = static_cast<std::size_t>(kept) + 1;
        if (digits[kept] >= '5')
            incrementDigits(cents.data(), cents.data() + length);
    }

    std::size_t first = 0;
    while (first < length && cents[first] == '0')
        ++first;
    if (first == length) // comes out as zero: no sign
        return "0" + std::string(sep.view()) + "00";

    std::string_view significant(cents.data() + first, length - first);
    if (negative)
        out += '-';
    if (significant.size() <= 2)
        out += '0';
    else
        out += significant.substr(0, significant.size() - 2);
    out += sep.view();
    if (significant.size() == 1)
        out += '0';
    out += significant.substr(significant.size() >= 2 ? significant.size() - 2 : 0);
    return out;
}

std::string IntToStr(long long value) {
    return std::to_string(value);
}

} // namespace ostavel
