// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calls a text window recorded, as lines for the tests to compare.

#include "calc/TextWindow.h"
#include "calc/Window.h"

#include <string>
#include <vector>

namespace testsupport {

// The calls as lines: "read Anlagebetrag", "write Zinsertrag 5,02",
// "focus Zinssatz", "box <message>", "beep". The questions for the separator
// are left out: they change nothing in the window.
inline std::vector<std::string> logOf(const ostavel::TextWindow& window) {
    using Kind = ostavel::WindowCall::Kind;
    std::vector<std::string> lines;
    for (const ostavel::WindowCall& c : window.calls) {
        const std::string name(ostavel::Name(c.control));
        switch (c.kind) {
        case Kind::GetText:
            lines.push_back("read " + name);
            break;
        case Kind::SetText:
            lines.push_back("write " + name + " " + c.text);
            break;
        case Kind::SetFocus:
            lines.push_back("focus " + name);
            break;
        case Kind::ShowWarning:
            lines.push_back("box " + c.text);
            break;
        case Kind::Beep:
            lines.push_back("beep");
            break;
        case Kind::GetDecimalSeparator:
            break;
        }
    }
    return lines;
}

} // namespace testsupport
