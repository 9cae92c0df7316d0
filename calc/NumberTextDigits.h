// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The significant digits of a value, correctly rounded, and its decimal
// exponent: what writing a value starts from.

#include "Extended.h"

#include <array>
#include <cstddef>

namespace ostavel::numbertext {

// The first Count significant digits of a finite nonzero magnitude,
// correctly rounded (an exact tie to the even last digit), and the decimal
// exponent of the first: magnitude ~ d0.d1d2... * 10^exponent. Made for
// Count 18 (the "0.00" pattern) and 21 (the exact form).
template <std::size_t Count>
int significantDigits(Extended magnitude, std::array<char, Count>& digits);

extern template int significantDigits<18>(Extended, std::array<char, 18>&);
extern template int significantDigits<21>(Extended, std::array<char, 21>&);

} // namespace ostavel::numbertext
