// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StandardStreams.h"

#include <cerrno>

namespace ostavel::cli {

StreamError::StreamError(std::string name, std::error_code errorCode)
    : std::runtime_error(name + ": " + errorCode.message()), streamName(std::move(name)),
      code(errorCode) {}

StdioBuffer::StdioBuffer(std::FILE* file, std::string streamName)
    : file_(file), streamName_(std::move(streamName)) {}

void StdioBuffer::fail(int error) const {
    // Some C libraries leave errno alone on a failed write.
    throw StreamError(streamName_, error != 0 ? std::error_code(error, std::generic_category())
                                              : std::make_error_code(std::errc::io_error));
}

StdioBuffer::int_type StdioBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

std::streamsize StdioBuffer::xsputn(const char* text, std::streamsize count) {
    errno = 0;
    if (std::fwrite(text, 1, static_cast<std::size_t>(count), file_) !=
        static_cast<std::size_t>(count))
        fail(errno);
    return count;
}

int StdioBuffer::sync() {
    errno = 0;
    if (std::fflush(file_) != 0)
        fail(errno);
    return 0;
}

StdioBuffer::int_type StdioBuffer::underflow() {
    // Up to the end of a line: a read never waits for input beyond the line
    // at hand.
    std::size_t n = 0;
    while (n < input_.size()) {
        errno = 0;
        const int c = std::getc(file_);
        if (c == EOF) {
            if (std::ferror(file_))
                fail(errno);
            break;
        }
        input_[n++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (n == 0)
        return traits_type::eof();
    setg(input_.data(), input_.data(), input_.data() + n);
    return traits_type::to_int_type(input_[0]);
}

} // namespace ostavel::cli
