#include "Zinsberechnung.h"

namespace ostavel {

// Every operation rounds to extended, every assignment to a double rounds
// once more through dbl(): the last bits of the results depend on exactly this
// order, so the loop stays a loop over days and nothing is folded together.
Zinsergebnis Zinsberechnung(double P, std::int32_t N, double r, std::int32_t T) {
    double Kapital = P;                       // C
    double Tageszins = dbl(ext(r) * Kapital); // D
    double Zinssumme = +0.0;                  // A, never reset
    bool periodEnd = false;

    // The day's remainder modulo T, counted along instead of divided out.
    std::int32_t dayInPeriod = 0;
    for (std::int32_t day = 1; day <= N; ++day) {
        Zinssumme = dbl(ext(Zinssumme) + Tageszins);
        periodEnd = false;
        if (++dayInPeriod == T) {
            dayInPeriod = 0;
            // The new capital is the principal plus all interest since day 1.
            Kapital = dbl(ext(P) + Zinssumme);
            periodEnd = true;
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
