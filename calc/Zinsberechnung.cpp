// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Zinsberechnung.h"

#include "DailySum.h"
#include "Store.h"

#include <algorithm>

namespace ostavel {

// Every operation rounds to extended, every assignment to a double rounds
// once more through dbl(): the last bits of the results depend on exactly this
// order. Every day's addition to A keeps both its roundings; dblDailySum
// takes a period's days in runs where that is exact, and nothing else is
// folded together.
Zinsergebnis Zinsberechnung(double P, std::int32_t N, double r, std::int32_t T) {
    double Kapital = P;                       // C
    double Tageszins = dbl(ext(r) * Kapital); // D
    double Zinssumme = +0.0;                  // A, never reset
    bool periodEnd = false;

    // Day by day, a crediting period at a time: within a period D stays the
    // same, so its days are one run of A := dbl(ext(A) + D), each day with
    // both its roundings (see dblDailySum).
    for (std::int32_t day = 0; day < N;) {
        const std::int32_t days = std::min(T, N - day);
        Zinssumme = dblDailySum(Zinssumme, Tageszins, days);
        day += days;
        periodEnd = days == T;
        if (periodEnd) {
            // The new capital is the principal plus all interest since day 1.
            Kapital = dbl(ext(P) + Zinssumme);
            Tageszins = dbl(ext(r) * Kapital);
        }
    }
    if (!periodEnd) {
        // Simple interest for the last incomplete period, m * D kept extended.
        const std::int32_t m = N % T;
        Kapital = dbl(ext(m) * Tageszins + Kapital);
    }

    Zinsergebnis result;
    result.Endkapital = Kapital;
    result.Zinsertrag = ext(Kapital) - P;
    result.Rendite = ((ext(Kapital) / P - 1) * 36000) / ext(N);
    return result;
}

} // namespace ostavel
