// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StandardStreams.h"

#include <cerrno>
#include <cstring>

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
    // at hand. fgets reads just so far, but does not say how many bytes it
    // stored, and a line may hold NUL bytes. So the buffer is filled with
    // '\n' first, and fgets is given all of it but the last byte, which
    // keeps its '\n': fgets stores at most size - 2 bytes and a NUL. The
    // first '\n' in the buffer then ends either the line read (the NUL
    // stands right after it) or, where fgets read no '\n', the NUL that
    // follows the bytes read (it stands right before it, and after it comes
    // more fill or the buffer's end).
    input_.fill('\n');
    errno = 0;
    if (std::fgets(input_.data(), static_cast<int>(input_.size() - 1), file_) == nullptr) {
        if (std::ferror(file_))
            fail(errno);
        return traits_type::eof();
    }
    const auto at = static_cast<std::size_t>(
        static_cast<const char*>(std::memchr(input_.data(), '\n', input_.size())) - input_.data());
    const bool lineEnd = at + 1 < input_.size() && input_[at + 1] == '\0';
    const std::size_t n = lineEnd ? at + 1 : at - 1;
    setg(input_.data(), input_.data(), input_.data() + n);
    return traits_type::to_int_type(input_[0]);
}

} // namespace ostavel::cli
