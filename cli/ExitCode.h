// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ostavel::cli {

// The exit status of ostavel-calc; scripts rely on these numbers.
enum ExitCode : int {
    // One case computed, or in batch mode every line answered; also --help and --version.
    ExitSuccess = 0,
    // The one case was refused with an entry's warning.
    ExitRefused = 1,
    // Wrong use: an unknown option, a wrong number of texts.
    ExitWrongUse = 2,
    // The computation failed (the overflow of a capital beyond a double).
    ExitComputationError = 3,
    // Reading standard input or writing standard output failed.
    ExitInputOutputError = 4,
};

} // namespace ostavel::cli
