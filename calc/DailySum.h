// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace ostavel {

// `days` times over a := dbl(ext(a) + d): the result of the days taken one
// after the other, to the last bit, for less than one addition a day. A day
// whose sum is too large for a double raises EOverflow, as it would alone.
double dblDailySum(double a, double d, std::int32_t days);

} // namespace ostavel
