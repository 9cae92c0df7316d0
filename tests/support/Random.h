// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The random draws the tests share: one generator type and the few
// distributions the case builders use. Each test seeds its own generator,
// so a failing case comes back on every run.

#include <cmath>
#include <random>

namespace testsupport {

using Rng = std::mt19937_64;

// A whole number from lo to hi, both included.
inline int uniform(Rng& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

inline bool coin(Rng& rng) {
    return (rng() & 1) != 0;
}

// A value from lo to hi whose logarithm is uniform: every scale alike.
inline double logUniform(Rng& rng, double lo, double hi) {
    return std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(rng));
}

} // namespace testsupport
