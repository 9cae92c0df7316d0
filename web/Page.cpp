// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's side of the calculate command: the window operations of the
// command, carried out by the page's script (web/page.js), and the two entry
// points the script calls. Every rule of the command and of its number texts
// stays in calc/; the page only shows, reads and beeps.

#include "calc/Berechnen.h"
#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"
#include "calc/Window.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The operations of the page's script, Module.page (web/page.js). Texts cross
// as UTF-8; controls are named by their names in the form description.

// clang-format off
EM_JS(char*, ostavel_page_get_text, (const char* name), {
    const text = Module.page.getText(UTF8ToString(name));
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, ostavel_page_set_text, (const char* name, const char* text), {
    Module.page.setText(UTF8ToString(name), UTF8ToString(text));
});
EM_JS(void, ostavel_page_focus, (const char* name), {
    Module.page.focus(UTF8ToString(name));
});
EM_JS(void, ostavel_page_box, (int error, const char* message), {
    Module.page.showBox(error !== 0, UTF8ToString(message));
});
EM_JS(void, ostavel_page_beep, (), {
    Module.page.beep();
});
EM_JS(int, ostavel_page_separator, (), {
    return Module.page.separator();
});
// clang-format on

namespace {

using ostavel::Control;

// The page's window. A box in a page cannot hold up the command until it is
// closed, so while one is open the command's later steps on the window (the
// restored text, the focus) wait, and take effect in their order once the
// user has closed it: to the user it is the same as a box that waits.
class PageWindow final : public ostavel::WindowOperations {
public:
    std::string GetText(Control control) override {
        char* copy = ostavel_page_get_text(name(control));
        std::string text(copy);
        std::free(copy);
        return text;
    }
    void SetText(Control control, const std::string& text) override {
        afterBox([control, text] { ostavel_page_set_text(name(control), text.c_str()); });
    }
    void SetFocus(Control control) override {
        afterBox([control] { ostavel_page_focus(name(control)); });
    }
    void ShowWarning(const std::string& message) override { showBox(false, message); }
    void Beep() override {
        afterBox([] { ostavel_page_beep(); });
    }
    ostavel::DecimalSeparator GetDecimalSeparator() override {
        return static_cast<ostavel::DecimalSeparator>(ostavel_page_separator());
    }

    // The error box of an error that escaped the command.
    void ShowError(const std::string& message) { showBox(true, message); }

    bool boxOpen() const { return boxOpen_; }

    void boxClosed() {
        boxOpen_ = false;
        // A step may open another box; the steps after it wait for that one.
        while (!boxOpen_ && !waiting_.empty()) {
            auto step = std::move(waiting_.front());
            waiting_.erase(waiting_.begin());
            step();
        }
    }

private:
    static const char* name(Control control) { return ostavel::Name(control).data(); }

    void showBox(bool error, const std::string& message) {
        afterBox([this, error, message] {
            boxOpen_ = true;
            ostavel_page_box(error ? 1 : 0, message.c_str());
        });
    }

    void afterBox(std::function<void()> step) {
        if (boxOpen_)
            waiting_.push_back(std::move(step));
        else
            step();
    }

    bool boxOpen_ = false;
    std::vector<std::function<void()>> waiting_;
};

PageWindow& window() {
    static PageWindow page;
    return page;
}

} // namespace

extern "C" {

// The click of "Berechnen". An error that escapes the command (the overflow
// of the computation) is shown in the error box, and the page goes on.
EMSCRIPTEN_KEEPALIVE void ostavel_berechnen() {
    PageWindow& page = window();
    if (page.boxOpen())
        return; // the box is modal: nothing starts while it is open
    try {
        ostavel::Berechnen(page);
    } catch (const ostavel::Exception& error) {
        ostavel::InitFloatEnvironment();
        page.ShowError(ostavel::MessageWithFullStop(error.Message));
    } catch (const std::exception&) {
        ostavel::InitFloatEnvironment();
        page.ShowError("");
    }
}

// The user has closed the box the page shows.
EMSCRIPTEN_KEEPALIVE void ostavel_box_closed() {
    window().boxClosed();
}

} // extern "C"

int main() {
    ostavel::InitFloatEnvironment();
    return 0;
}
