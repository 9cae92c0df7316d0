// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's side of the calculate command: one call for a click of
// "Berechnen", one for the texts of the design. The page (web/page.js) hands
// the core the entries' texts and the separator in force; the core runs the
// command on a text window and answers with the steps the command took on
// that window, in their order, which the page then plays on itself. Every
// rule of the command and of its number texts, and the order of the steps,
// stays in calc/; the page only shows, reads and beeps.

#include "Json.h"

#include "calc/Berechnen.h"
#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"
#include "calc/TextWindow.h"
#include "calc/Window.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using ostavel::WindowCall;

// The last answer, kept until the next call.
std::string answer;

// The steps, as a JSON array: ["write", control, text], ["focus", control],
// ["box", message] (the warning box), ["beep"], and ["error", message] (the
// error box of an error that escaped the command), in the order the command
// took them. The reads of the window are left out: the texts were handed in.
class Steps {
public:
    Steps() { answer = "["; }

    void add(const WindowCall& call) {
        const auto name = ostavel::Name(call.control);
        switch (call.kind) {
        case WindowCall::Kind::SetText:
            step({"write", name, call.text});
            break;
        case WindowCall::Kind::SetFocus:
            step({"focus", name});
            break;
        case WindowCall::Kind::ShowWarning:
            step({"box", call.text});
            break;
        case WindowCall::Kind::Beep:
            step({"beep"});
            break;
        case WindowCall::Kind::GetText:
        case WindowCall::Kind::GetDecimalSeparator:
            break;
        }
    }
    void error(std::string_view message) { step({"error", message}); }

    const char* done() {
        answer += ']';
        return answer.c_str();
    }

private:
    void step(std::initializer_list<std::string_view> parts) {
        if (answer.size() > 1)
            answer += ',';
        web::AppendJsonArray(answer, parts);
    }
};

} // namespace

extern "C" {

// A click of "Berechnen": the entries' texts, one after the other, each ended
// by a NUL byte, in the order of the entries (UTF-8), and the separator in
// force (a code point). Answers the steps (see Steps), valid until the next
// call. An error that escapes the command (the overflow of the computation)
// is the last step, the error box.
EMSCRIPTEN_KEEPALIVE const char* ostavel_berechnen(const char* entries, int separator) {
    ostavel::EntryTexts texts;
    for (std::string_view& text : texts) {
        text = entries;
        entries += text.size() + 1;
    }
    ostavel::TextWindow window(texts, static_cast<ostavel::DecimalSeparator>(separator));
    std::optional<std::string> error;
    try {
        ostavel::Berechnen(window);
    } catch (const ostavel::Exception& escaped) {
        error = ostavel::MessageWithFullStop(escaped.Message);
    } catch (const std::exception&) {
        error = "";
    }
    if (error)
        ostavel::InitFloatEnvironment();
    Steps steps;
    for (const WindowCall& call : window.calls)
        steps.add(call);
    if (error)
        steps.error(*error);
    return steps.done();
}

// Texts of the design (list entries, default texts) as shown with the
// separator in force: each ',' becomes the separator (see WithSeparator).
EMSCRIPTEN_KEEPALIVE const char* ostavel_with_separator(const char* designed, int separator) {
    answer = ostavel::WithSeparator(designed, static_cast<ostavel::DecimalSeparator>(separator));
    return answer.c_str();
}

} // extern "C"

// The core has no main: the page calls it, nothing runs it to an end (an
// exit would cost the page's start an exception for nothing). Its floating-
// point environment is set once, as the module starts.
namespace {
[[maybe_unused]] const bool floatEnvironmentSet = (ostavel::InitFloatEnvironment(), true);
} // namespace
