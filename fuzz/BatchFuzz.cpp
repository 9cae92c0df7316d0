// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The batch mode of ostavel-calc on any input: one output line for every
// input line, each well formed and saying what the calculate command says
// for that line's four texts.

#include "BatchAnswer.h"

#include "cli/Batch.h"

#include <sstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::initOnce();
    if (size < 2)
        return 0;
    ostavel::cli::Options options;
    options.separator = fuzz::takeSeparator(data, size);
    // The program takes only printable separators (a control character
    // would break its lines and fields).
    if (options.separator < 0x20 || options.separator == 0x7F || size == 0)
        return 0;
    options.exact = (data[0] & 1) != 0;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

    std::istringstream in(input);
    std::ostringstream out;
    const int exitCode = ostavel::cli::RunBatch(in, out, options);
    FUZZ_CHECK(exitCode == 0, input);

    fuzz::checkBatchOutput(input, out.str(), options);
    return 0;
}
