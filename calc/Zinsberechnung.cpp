// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Zinsberechnung.h"

namespace ostavel {

Zinsergebnis Zinsberechnung(double P, std::int32_t N, double r, std::int32_t T) {
    return Zinsberechnung(P, N, r, T, NoPeriodEnds{});
}

} // namespace ostavel
