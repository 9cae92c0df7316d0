// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace ostavel {

// The error classes of the program's runtime. Every error the program raises
// itself derives from Exception; the message is UTF-8 text for the user.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// Ends an operation silently: the error reporting drops it without a box.
// Nothing in the program raises one; the reporting keeps the rule.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

// A text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A value too large for the double it is stored into.
class EOverflow : public Exception {
public:
    using Exception::Exception;
};

inline constexpr const char* OverflowMessage = "Gleitkommaüberlauf";

// The text the error box shows for a message: a full stop is added when the
// last byte's code is above that of '.', so a message that already ends in a
// full stop, '!', ')' and the like keeps its ending; empty stays empty.
inline std::string MessageWithFullStop(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

} // namespace ostavel
