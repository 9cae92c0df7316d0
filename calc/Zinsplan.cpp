// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Zinsplan.h"

#include "NumberTextDigits.h"
#include "Zinsberechnung.h"

#include <array>
#include <cmath>

namespace ostavel {

namespace {

// The rows, written as the computation reports its period ends, into space
// reserved beforehand. Inlined into the computation's loop (a lambda with
// the push_back is not), where a row's work overlaps the next period's.
class PlanRows {
public:
    PlanRows(std::vector<Planzeile>& plan, double P) : plan_(plan), P_(P), previous_(P) {}

    [[gnu::always_inline]] void operator()(std::int32_t day, double Kapital) {
        plan_.push_back({++periode_, day, Kapital, ext(Kapital) - previous_, ext(Kapital) - P_});
        previous_ = Kapital;
    }

private:
    std::vector<Planzeile>& plan_;
    double P_;
    double previous_;
    std::int32_t periode_ = 0;
};

} // namespace

std::vector<Planzeile> Zinsplan(double P, std::int32_t N, double r, std::int32_t T) {
    std::vector<Planzeile> plan;
    plan.reserve(static_cast<std::size_t>(N / T + 1));
    Zinsberechnung(P, N, r, T, PlanRows(plan, P));
    return plan;
}

std::array<std::string, 5> PlanTexte(const Planzeile& zeile, DecimalSeparator separator) {
    return {IntToStr(zeile.Periode), IntToStr(zeile.Tag),
            FormatFloat(zeile.Zinsgutschrift, separator),
            FormatFloat(zeile.ZinsenBisher, separator),
            FormatFloat(Extended(zeile.Kapital), separator)};
}

AxisUnit CapitalAxisUnit(double largest) {
    if (!(largest >= 1e7) || !std::isfinite(largest))
        return {};
    // The decimal exponent of the amount's 18 significant digits, which its
    // texts are written from.
    std::array<char, 18> digits{};
    const int exponent = numbertext::significantDigits<18>(Extended(largest), digits);
    const int power = 3 * ((exponent - 1) / 3);
    static constexpr const char* Names[] = {"Mio.", "Mrd.", "Bio.", "Brd.", "Trio."};
    if (power <= 18)
        return {power, std::string(Names[power / 3 - 2]) + " EUR"};
    static constexpr const char* Superscripts[] = {"⁰", "¹", "²", "³", "⁴",
                                                   "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string name = "10";
    for (const char digit : std::to_string(power))
        name += Superscripts[digit - '0'];
    return {power, name + " EUR"};
}

} // namespace ostavel
