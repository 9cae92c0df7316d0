// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floating-point settings of program start are round to nearest with no
// exception flag raised; InitFloatEnvironment() puts them back after
// anything has changed them, and the computation then gives its usual bits.

#include "calc/FloatEnvironment.h"
#include "calc/Zinsberechnung.h"

#include <gtest/gtest.h>

#include <cfenv>

using namespace ostavel;

namespace {

TEST(FloatEnvironment, InitPutsBackRoundToNearestAndClearsTheFlags) {
    InitFloatEnvironment();
    ASSERT_TRUE(FloatEnvironmentIsStandard());
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        std::feraiseexcept(FE_OVERFLOW | FE_INEXACT);
        EXPECT_FALSE(FloatEnvironmentIsStandard()) << mode;
        InitFloatEnvironment();
        EXPECT_TRUE(FloatEnvironmentIsStandard()) << mode;
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << mode;
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        // The worked example of 500 at 1 percent for 360 days, monthly.
        EXPECT_EQ(Zinsberechnung(500, 360, 0x1.D208A5A912E32p-16, 30).Endkapital, 505.022980443591);
    }
}

} // namespace
