// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdio>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <system_error>

namespace ostavel::cli {

// A read or write of a standard stream that failed, with the system's reason.
class StreamError : public std::runtime_error {
public:
    StreamError(std::string streamName, std::error_code code);

    std::string streamName; // "standard output", as the message names it
    std::error_code code;
};

// A stream buffer over a C stream that throws StreamError when a read, write
// or flush fails, so that a full disk or a closed pipe is not lost silently
// the way std::cout loses it. Input is taken a line at a time.
class StdioBuffer final : public std::streambuf {
public:
    StdioBuffer(std::FILE* file, std::string streamName);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;
    int_type underflow() override;

private:
    [[noreturn]] void fail(int error) const;

    std::FILE* file_;
    std::string streamName_;
    // A line is read in parts of up to this size less two: each read first fills
    // the whole buffer (see underflow), so it stays short.
    std::array<char, 256> input_{};
};

} // namespace ostavel::cli
