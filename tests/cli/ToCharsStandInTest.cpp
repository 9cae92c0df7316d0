// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-in for std::to_chars that the page's and node's ostavel-calc use
// (their C++ library lacks the shortest form for doubles), built here where
// std::to_chars is at hand and held to it on about 2.1 million doubles.

#define OSTAVEL_TO_CHARS_STAND_IN 1
#include "cli/ToChars.h"

#include "tests/support/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

std::string standIn(double v) {
    std::array<char, 64> buffer;
    const auto written = ostavel::cli::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    EXPECT_EQ(written.ec, std::errc{});
    return std::string(buffer.data(), written.ptr);
}

std::string library(double v) {
    std::array<char, 64> buffer;
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return std::string(buffer.data(), written.ptr);
}

double fromBits(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Counts the doubles that differ, and shows the first few.
class Comparison {
public:
    void check(double v) {
        ++count_;
        const std::string got = standIn(v), want = library(v);
        if (got != want && ++differing_ <= 10)
            ADD_FAILURE() << want << " written as " << got;
    }
    std::size_t count() const { return count_; }
    std::size_t differing() const { return differing_; }

private:
    std::size_t count_ = 0;
    std::size_t differing_ = 0;
};

TEST(ToCharsStandIn, WritesWhatTheLibraryWrites) {
    Comparison c;
    // Both sides of every binade's edges, and the edges of the subnormals.
    for (int e = -1074; e <= 1023; ++e) {
        const double edge = std::ldexp(1.0, e);
        for (const double v : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, Inf)})
            c.check(v);
    }
    c.check(std::numeric_limits<double>::max());
    c.check(std::numeric_limits<double>::denorm_min());
    // Powers of ten and their neighbours: the texts change form around them.
    for (int e = -323; e <= 308; ++e) {
        const double p = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        for (const double v : {p, std::nextafter(p, 0.0), std::nextafter(p, Inf)})
            c.check(v);
    }
    // Whole numbers, where the fixed form writes every exact digit.
    for (int n = 0; n <= 70000; ++n)
        c.check(n);
    for (const double v : {0.0, -0.0, Inf, -Inf, 1e22, 1e23, 9007199254740993.0})
        c.check(v);

    testsupport::Rng rng(20261215);
    // Any finite double, by its bits.
    for (int k = 0; k < 1000000; ++k) {
        const double v = fromBits(rng());
        if (std::isfinite(v))
            c.check(v);
    }
    // End capitals: from 1 euro to far beyond any that is shown whole.
    for (int k = 0; k < 1000000; ++k)
        c.check(testsupport::logUniform(rng, 1, 1e60));

    EXPECT_EQ(c.differing(), 0u) << "of " << c.count();
    EXPECT_GT(c.count(), 2000000u);
}

} // namespace
