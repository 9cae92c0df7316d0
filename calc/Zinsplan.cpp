// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Zinsplan.h"

#include "Zinsberechnung.h"

namespace ostavel {

std::vector<Planzeile> Zinsplan(double P, std::int32_t N, double r, std::int32_t T) {
    std::vector<Planzeile> plan;
    plan.reserve(static_cast<std::size_t>(N / T + 1));
    double previous = P;
    Zinsberechnung(P, N, r, T, [&](std::int32_t day, double Kapital) {
        const auto periode = static_cast<std::int32_t>(plan.size()) + 1;
        plan.push_back({periode, day, Kapital, ext(Kapital) - previous, ext(Kapital) - P});
        previous = Kapital;
    });
    return plan;
}

std::array<std::string, 5> PlanTexte(const Planzeile& zeile, DecimalSeparator separator) {
    return {IntToStr(zeile.Periode), IntToStr(zeile.Tag),
            FormatFloat(zeile.Zinsgutschrift, separator),
            FormatFloat(zeile.ZinsenBisher, separator),
            FormatFloat(Extended(zeile.Kapital), separator)};
}

} // namespace ostavel
