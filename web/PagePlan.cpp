// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plan for the page's section "Zinsverlauf" (web/plan.js): the calculate
// command run on the four entry texts as the window holds them, and the plan
// of the values it computed, as the text ostavel-calc --plan prints.

#include "calc/Berechnen.h"
#include "calc/FloatEnvironment.h"
#include "calc/TextWindow.h"
#include "calc/Zinsplan.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
#include <string>

namespace {

// The largest amount of the last plan's chart: the end capital, or the
// deposit where that is larger.
double largestAmount = 0;

// The header line of the columns, then one line a row, fields between TABs.
std::string planText(const ostavel::EntryTexts& entries, ostavel::DecimalSeparator separator) {
    ostavel::TextWindow window(entries, separator, ostavel::TextWindow::Keep::TextsOnly);
    const ostavel::CommandOutcome outcome = ostavel::Berechnen(window);
    if (outcome.kind != ostavel::CommandOutcome::Kind::Computed)
        return {};
    const ostavel::Eingaben& in = outcome.inputs;
    const auto rows =
        ostavel::Zinsplan(in.Anlagebetrag, in.Anlagedauer, in.Tageszinssatz, in.Verrechnungstage);
    largestAmount = std::max(rows.back().Kapital, in.Anlagebetrag);
    std::string text;
    ostavel::AppendPlanTable(text, rows, separator, "\n");
    return text;
}

} // namespace

extern "C" {

// The plan of the entries' texts (UTF-8) with the separator (a code point),
// or "" where the command computes nothing: a refused entry, or an overflow.
// The text stays until the next call.
EMSCRIPTEN_KEEPALIVE const char* ostavel_plan(const char* amount, const char* days,
                                              const char* rate, const char* interval,
                                              int separator) {
    static std::string text;
    try {
        text = planText({amount, days, rate, interval},
                        static_cast<ostavel::DecimalSeparator>(separator));
    } catch (const std::exception&) {
        // The overflow of the computation (ostavel::EOverflow): no plan.
        ostavel::InitFloatEnvironment();
        text.clear();
    }
    return text.c_str();
}

// The unit of the last plan's chart's capital axis (calc's CapitalAxisUnit
// of its exact largest amount): its power of ten, a TAB, and its name
// (UTF-8). The text stays until the next call.
EMSCRIPTEN_KEEPALIVE const char* ostavel_axis_unit() {
    static std::string text;
    const ostavel::AxisUnit unit = ostavel::CapitalAxisUnit(largestAmount);
    text = std::to_string(unit.power) + '\t' + unit.name;
    return text.c_str();
}

} // extern "C"
