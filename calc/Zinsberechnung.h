// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DailySum.h"
#include "Extended.h"
#include "Store.h"

#include <algorithm>
#include <cstdint>

namespace ostavel {

struct Zinsergebnis {
    double Endkapital;
    Extended Zinsertrag; // interest earned, EUR
    Extended Rendite;    // yield, percent a year on a 360-day year
};

// Day-by-day interest on a 360-day year. P: principal (at least 1), N: term
// in days (1 to 50000), r: daily rate as a fraction, T: days of a crediting
// period (30, 90, 180 or 360). The caller guarantees the ranges. A capital or
// interest too large for a double raises EOverflow, and no result is returned.
// Allocates nothing.
Zinsergebnis Zinsberechnung(double P, std::int32_t N, double r, std::int32_t T);

// The observer that watches nothing: the plain computation.
struct NoPeriodEnds {
    void operator()(std::int32_t /*day*/, double /*Kapital*/) const {}
};

// The same computation, telling `periodEnd(day, Kapital)` the capital it
// holds after each crediting period (day k*T), and after the last, incomplete
// one (day N) where N is not a multiple of T. The last call's Kapital is the
// Endkapital. An EOverflow leaves at the store that fails, after the calls
// for the periods before it.
//
// Every operation rounds to extended, every assignment to a double rounds
// once more through dbl(): the last bits of the results depend on exactly this
// order. Every day's addition to A keeps both its roundings; dblDailySum
// takes a period's days in runs where that is exact, and nothing else is
// folded together.
template <class PeriodEnds>
Zinsergebnis Zinsberechnung(double P, std::int32_t N, double r, std::int32_t T,
                            PeriodEnds&& periodEnd) {
    double Kapital = P;                       // C
    double Tageszins = dbl(ext(r) * Kapital); // D
    double Zinssumme = +0.0;                  // A, never reset
    bool complete = false;                    // the last period was a whole one

    // Day by day, a crediting period at a time: within a period D stays the
    // same, so its days are one run of A := dbl(ext(A) + D), each day with
    // both its roundings (see dblDailySum).
    for (std::int32_t day = 0; day < N;) {
        const std::int32_t days = std::min(T, N - day);
        Zinssumme = dblDailySum(Zinssumme, Tageszins, days);
        day += days;
        complete = days == T;
        if (complete) {
            // The new capital is the principal plus all interest since day 1.
            Kapital = dbl(ext(P) + Zinssumme);
            Tageszins = dbl(ext(r) * Kapital);
            periodEnd(day, Kapital);
        }
    }
    if (!complete) {
        // Simple interest for the last incomplete period, m * D kept extended.
        const std::int32_t m = N % T;
        Kapital = dbl(ext(m) * Tageszins + Kapital);
        periodEnd(N, Kapital);
    }

    Zinsergebnis result;
    result.Endkapital = Kapital;
    result.Zinsertrag = ext(Kapital) - P;
    result.Rendite = ((ext(Kapital) / P - 1) * 36000) / ext(N);
    return result;
}

} // namespace ostavel
