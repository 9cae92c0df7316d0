// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Texts far longer than any digit that can matter, read by the program and by
// the C library into the x87's long double: both must round the whole decimal
// value once. The calc tests hold the same readings against written-out bits.

#include "calc/NumberText.h"
#include "tests/support/X87.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace ostavel;

namespace {

TEST(LongTextOracle, ReadsAsTheCLibraryReadsIntoLongDouble) {
    // 1 + 2^-64, the midpoint between 1 and the next extended value
    const std::string halfway =
        "1.0000000000000000000542101086242752217003726400434970855712890625";
    const std::string texts[] = {
        "0." + std::string(30000, '3'),
        halfway,
        halfway + std::string(20000, '0') + "1",
        halfway + std::string(20000, '0'),
        std::string(30000, '0') + "7.0",
        "0." + std::string(5000, '9') + "e-4940", // into the subnormals
        std::string(4000, '6') + "e1000",         // beyond the largest extended
    };
    for (const std::string& text : texts) {
        std::string comma = text;
        if (const auto point = comma.find('.'); point != std::string::npos)
            comma[point] = ',';
        const long double want = std::strtold(text.c_str(), nullptr);
        const auto got = TryStrToFloat(comma, ',');
        if (want == HUGE_VALL) {
            EXPECT_FALSE(got) << text.substr(0, 40);
            continue;
        }
        ASSERT_TRUE(got) << text.substr(0, 40);
        EXPECT_EQ(x87::toLongDouble(*got), want) << text.substr(0, 40) << "... of " << text.size();
    }
}

} // namespace
