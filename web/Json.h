// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the core hands the page's script: texts as JSON.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace web {

// A JSON string of UTF-8 text.
inline void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// A JSON array of strings.
template <typename Texts> void AppendJsonArray(std::string& out, const Texts& texts) {
    out += '[';
    bool first = true;
    for (const auto& text : texts) {
        if (!first)
            out += ',';
        first = false;
        AppendJsonString(out, text);
    }
    out += ']';
}

inline void AppendJsonArray(std::string& out, std::initializer_list<std::string_view> texts) {
    AppendJsonArray<std::initializer_list<std::string_view>>(out, texts);
}

} // namespace web
