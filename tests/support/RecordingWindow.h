// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A text window that writes down every call the calculate command makes, in
// order, for the tests and fuzz targets that check what the command does to
// its window and when.

#include "calc/TextWindow.h"
#include "calc/Window.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct WindowCall {
    enum class Kind { GetText, SetText, SetFocus, ShowWarning, Beep, GetDecimalSeparator };
    Kind kind;
    ostavel::Control control{};
    std::string text; // the text read or written, or the warning's message
};

class RecordingWindow : public ostavel::TextWindow {
public:
    using Kind = WindowCall::Kind;
    using Control = ostavel::Control;
    using TextWindow::TextWindow;

    std::string GetText(Control c) override {
        record(Kind::GetText, c, text(c));
        return TextWindow::GetText(c);
    }
    void SetText(Control c, const std::string& value) override {
        record(Kind::SetText, c, value);
        TextWindow::SetText(c, value);
    }
    void SetFocus(Control c) override {
        record(Kind::SetFocus, c, {});
        TextWindow::SetFocus(c);
    }
    void ShowWarning(const std::string& message) override {
        record(Kind::ShowWarning, {}, message);
        TextWindow::ShowWarning(message);
    }
    void Beep() override {
        record(Kind::Beep, {}, {});
        TextWindow::Beep();
    }
    ostavel::DecimalSeparator GetDecimalSeparator() override {
        record(Kind::GetDecimalSeparator, {}, {});
        return TextWindow::GetDecimalSeparator();
    }

    std::vector<WindowCall> calls;

    // The calls as lines: "read Anlagebetrag", "write Zinsertrag 5,02",
    // "focus Zinssatz", "box <message>", "beep". The questions for the
    // separator are left out: they change nothing in the window.
    std::vector<std::string> log() const {
        std::vector<std::string> lines;
        for (const WindowCall& c : calls) {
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

    std::size_t count(Kind kind) const {
        std::size_t n = 0;
        for (const WindowCall& c : calls)
            n += c.kind == kind;
        return n;
    }
    bool wrote(Control control) const { return any(Kind::SetText, control); }
    bool read(Control control) const { return any(Kind::GetText, control); }

protected:
    // Every call passes here before the window acts on it.
    virtual void record(Kind kind, Control control, std::string_view text) {
        calls.push_back({kind, control, std::string(text)});
    }

private:
    bool any(Kind kind, Control control) const {
        for (const WindowCall& c : calls)
            if (c.kind == kind && c.control == control)
                return true;
        return false;
    }
};

} // namespace testsupport
