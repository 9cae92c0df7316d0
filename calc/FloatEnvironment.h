#pragma once

namespace ostavel {

// The floating-point settings every computation of the program relies on:
// round to nearest even, and on x86 the x87 precision control at 64 bits with
// every exception masked. Programs call InitFloatEnvironment() once at start;
// error handling calls it again to put the unit back after a failure.
void InitFloatEnvironment();

// True while the settings are those InitFloatEnvironment() makes.
bool FloatEnvironmentIsStandard();

} // namespace ostavel
