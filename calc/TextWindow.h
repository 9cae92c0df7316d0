// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Window.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostavel {

// One call the calculate command made on its window.
struct WindowCall {
    enum class Kind { GetText, SetText, SetFocus, ShowWarning, Beep, GetDecimalSeparator };
    Kind kind;
    Control control{};
    std::string text; // the text read or written, or the warning's message
};

// A window of plain texts, one for each control, that writes down every call
// the command makes on it, in order: the page plays the calls back on the
// real page (see web/Page.cpp), the tests check them. The command-line
// calculator, which answers with the texts and the warning alone, has it keep
// no calls, which would cost it a tenth of its time on short cases. It keeps
// the last warning shown, the control last given the focus and the number
// of beeps.
class TextWindow : public WindowOperations {
public:
    using Kind = WindowCall::Kind;
    enum class Keep { Calls, TextsOnly };

    // The entries as typed; the other controls start with their default text.
    explicit TextWindow(const EntryTexts& entries, DecimalSeparator separator = U',',
                        Keep keep = Keep::Calls);

    std::string GetText(Control control) override;
    void SetText(Control control, const std::string& text) override;
    void SetFocus(Control control) override;
    void ShowWarning(const std::string& message) override;
    void Beep() override;
    DecimalSeparator GetDecimalSeparator() override;

    std::string& text(Control control) { return texts_[static_cast<std::size_t>(control)]; }
    const std::string& text(Control control) const {
        return texts_[static_cast<std::size_t>(control)];
    }

    std::vector<WindowCall> calls; // every call, in order (Keep::Calls)
    std::string warning;           // the last warning shown, "" for none
    std::optional<Control> focus;  // the control last given the focus
    int beeps = 0;

    std::size_t count(Kind kind) const;
    bool wrote(Control control) const { return any(Kind::SetText, control); }
    bool read(Control control) const { return any(Kind::GetText, control); }

protected:
    // Every call passes here before the window acts on it.
    virtual void record(Kind kind, Control control, std::string_view text);

private:
    bool any(Kind kind, Control control) const;

    void note(Kind kind, Control control, std::string_view text) {
        if (keepCalls_)
            record(kind, control, text);
    }

    std::array<std::string, ControlCount> texts_;
    DecimalSeparator separator_;
    bool keepCalls_;
};

} // namespace ostavel
