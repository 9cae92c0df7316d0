// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The computation allocates nothing, and the calculate command allocates only
// the texts it reads and writes. This executable counts every operator new.

#include "calc/Berechnen.h"
#include "calc/FloatEnvironment.h"
#include "calc/TextWindow.h"
#include "calc/Zinsberechnung.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

namespace {
thread_local bool counting = false;
thread_local int allocations = 0;

void* allocate(std::size_t size) {
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace ostavel;

namespace {

// Counts operator new calls while alive.
class Counted {
public:
    Counted() {
        allocations = 0;
        counting = true;
    }
    ~Counted() { counting = false; }
    int count() const { return allocations; }
};

// Keeps the window's own bookkeeping out of the count.
class NotCounted {
public:
    NotCounted() : was_(counting) { counting = false; }
    ~NotCounted() { counting = was_; }

private:
    bool was_;
};

// The window, its own bookkeeping and the storing of its texts
// kept out of the count. Every text that crosses the interface and is too
// long for std::string's inline buffer costs one allocation; the calls it
// recorded tell how many the command may therefore make.
class Window final : public TextWindow {
public:
    using TextWindow::TextWindow;

    void SetText(Control c, const std::string& value) override {
        NotCounted keep;
        TextWindow::SetText(c, value);
    }
    void ShowWarning(const std::string& message) override {
        NotCounted keep;
        TextWindow::ShowWarning(message);
    }

    int permitted() const {
        int n = 0;
        for (const WindowCall& c : calls)
            n += (c.kind == Kind::GetText || c.kind == Kind::SetText ||
                  c.kind == Kind::ShowWarning) &&
                 c.text.size() > std::string().capacity();
        return n;
    }

protected:
    void record(Kind kind, Control control, std::string_view text) override {
        NotCounted keep;
        TextWindow::record(kind, control, text);
    }
};

TEST(Allocations, ZinsberechnungAllocatesNothing) {
    InitFloatEnvironment();
    for (const auto& art : Zinsverrechnungsarten) {
        Counted counted;
        const Zinsergebnis z =
            Zinsberechnung(1234.56, HighestDuration, 0.0025, art.Verrechnungstage);
        EXPECT_EQ(counted.count(), 0) << art.Verrechnungstage;
        EXPECT_GT(z.Endkapital, 1234.56);
    }
}

TEST(Allocations, BerechnenAllocatesOnlyTheTextsItReadsAndWrites) {
    InitFloatEnvironment();
    struct Row {
        const char* amount;
        const char* days;
        const char* rate;
        const char* interval;
    };
    const Row rows[] = {
        {"500", "360", "1,00", "monatlich"},                     // computed, short texts
        {"   500,000000000000000", "360", "1,00", "jährlich"},   // a long text read
        {"1e200", "50000", "90", "monatlich"},                   // a result in exponent form
        {"0", "360", "1,00", "monatlich"},                       // warning 1
        {"500", "0,9", "1,00", "monatlich"},                     // warning 2
        {"500", "30,9", "1e400", "monatlich"},                   // warning 3
        {"500", "360", "1,00", ""},                              // warning 4
        {"500", "360", "1,00", "vierteljährlich und mehr Text"}, // a long text, not an interval
    };
    for (const Row& row : rows) {
        Window window({row.amount, row.days, row.rate, row.interval});
        int count;
        {
            Counted counted;
            Berechnen(window);
            count = counted.count();
        }
        EXPECT_EQ(window.beeps, 1);
        EXPECT_EQ(count, window.permitted())
            << row.amount << " | " << row.days << " | " << row.rate << " | " << row.interval;
    }
}

} // namespace
