// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FloatEnvironment.h"

#include <cfenv>

namespace ostavel {

// The settings of program start: round to nearest, no exception flag raised.
void InitFloatEnvironment() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
}

bool FloatEnvironmentIsStandard() {
    return std::fegetround() == FE_TONEAREST;
}

} // namespace ostavel
