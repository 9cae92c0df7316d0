// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Readable, stable names for parameterised tests: the case's number, then
// its texts spelt with letters, digits and underscores only, as GoogleTest
// wants them, e.g. "07_minus5comma5" for "-5,5".

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace testnames {

inline std::string spell(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += ch;
            continue;
        }
        switch (c) {
        case ' ':
            out += "sp";
            break;
        case ',':
            out += "comma";
            break;
        case '.':
            out += "point";
            break;
        case '-':
            out += "minus";
            break;
        case '+':
            out += "plus";
            break;
        case '\t':
            out += "tab";
            break;
        default: {
            char hex[4];
            std::snprintf(hex, sizeof hex, "x%02X", c);
            out += hex;
        }
        }
    }
    if (out.size() > 60) // long texts: their start and length
        out = out.substr(0, 40) + "_len" + std::to_string(text.size());
    return out.empty() ? "empty" : out;
}

// "<index>_<part>_<part>..."
inline std::string name(std::size_t index, std::initializer_list<std::string_view> parts) {
    char number[16];
    std::snprintf(number, sizeof number, "%02zu", index);
    std::string out = number;
    for (const std::string_view part : parts)
        out += "_" + spell(part);
    return out;
}

} // namespace testnames
