// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ostavel {

// The floating-point settings the program relies on are those every C++
// program starts with: doubles rounded to nearest even. The extended
// arithmetic is done in integers, so nothing else (no x87 precision control,
// no trap masks) matters. Programs call InitFloatEnvironment() once at start;
// error handling calls it again to put back the start-up settings should
// anything have changed them.
void InitFloatEnvironment();

// True while doubles round to nearest, as at program start.
bool FloatEnvironmentIsStandard();

} // namespace ostavel
