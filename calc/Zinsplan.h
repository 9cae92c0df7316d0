// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Extended.h"
#include "NumberText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostavel {

// One crediting period of the computation.
struct Planzeile {
    std::int32_t Periode; // 1, 2, ...
    std::int32_t Tag;     // the day it ends: Periode * T, or N for the last, incomplete one
    double Kapital; // the capital the computation holds after it (the last row's is Endkapital)
    Extended Zinsgutschrift; // ext(Kapital) - the previous row's Kapital (P before the first row)
    Extended ZinsenBisher;   // ext(Kapital) - P (the last row's is Zinsertrag)
};

// The plan of Zinsberechnung(P, N, r, T), from the same computation reporting
// its period ends (not a second model). Throws EOverflow as Zinsberechnung does;
// then there is no plan.
std::vector<Planzeile> Zinsplan(double P, std::int32_t N, double r, std::int32_t T);

// The plan's columns, in order.
inline constexpr std::array<std::string_view, 5> PlanSpalten{"Periode", "Tag", "Zinsgutschrift",
                                                             "Zinsen bisher", "Kapital"};

// A row's five texts as the window writes results: the two integers plainly,
// the three amounts in FormatFloat "0.00" with the separator (as Zinsertrag is shown).
std::array<std::string, 5> PlanTexte(const Planzeile& zeile, DecimalSeparator separator);

// The plan as a table, appended to `text`: a line of PlanSpalten, then a line
// a row, its fields between TABs, each line ended by `lineEnd`. A row's
// fields are its PlanTexte, except where `ownField(text, row, column)`
// appends a column its own way and returns true.
template <class OwnField>
void AppendPlanTable(std::string& text, const std::vector<Planzeile>& plan,
                     DecimalSeparator separator, std::string_view lineEnd, OwnField&& ownField) {
    for (std::size_t k = 0; k < PlanSpalten.size(); ++k) {
        if (k > 0)
            text += '\t';
        text += PlanSpalten[k];
    }
    text += lineEnd;
    for (const Planzeile& row : plan) {
        const auto texts = PlanTexte(row, separator);
        for (std::size_t k = 0; k < texts.size(); ++k) {
            if (k > 0)
                text += '\t';
            if (!ownField(text, row, k))
                text += texts[k];
        }
        text += lineEnd;
    }
}

inline void AppendPlanTable(std::string& text, const std::vector<Planzeile>& plan,
                            DecimalSeparator separator, std::string_view lineEnd) {
    AppendPlanTable(text, plan, separator, lineEnd,
                    [](std::string&, const Planzeile&, std::size_t) { return false; });
}

// The unit of a chart's capital axis whose largest amount is `largest`:
// euros below ten million; from there a power of a thousand, the one that
// writes `largest` as 10 to 9999 of it, named in German where there is a
// name ("Mio.", "Mrd.", "Bio.", "Brd.", "Trio.") and written as a power of
// ten past those ("10³⁰³"). Decided exactly, on the amount's 18 significant
// digits, so that every build and both charts draw the same axis.
struct AxisUnit {
    int power = 0;            // the unit is 10^power euros
    std::string name = "EUR"; // "EUR", "Mio. EUR", ..., "10³⁰³ EUR" (UTF-8)
};
AxisUnit CapitalAxisUnit(double largest);

} // namespace ostavel
