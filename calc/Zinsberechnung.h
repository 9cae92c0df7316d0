// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Extended.h"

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

} // namespace ostavel
