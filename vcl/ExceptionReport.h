#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace vcl {

// The message as the error box shows it. A full stop is added when the last
// byte of the UTF-8 text lies above '.' (letters, digits, '?', ':', and every
// non-ASCII character, whose last byte is always above 0x7F); a message that
// ends in '.' or a lower byte such as '!', ')', ',' or '-' is kept as it is,
// and an empty message stays empty.
std::string ErrorBoxText(std::string_view message);

// The standard error box: the caption, the error icon, the message with its
// full stop and one OK button, modal over every window of the program.
// Returns once the user has dismissed it.
void ShowErrorBox(const QString& caption, std::string_view message);

// The message an error is reported with: the program's own errors carry one,
// anything else is reported with an empty text.
std::string ExceptionMessage(const std::exception_ptr& error);

// What the event loop does with an error that escaped the handling of an
// event: the floating-point state goes back to that of start, any mouse
// capture is released, an EAbort is dropped, and every other error is passed
// to `show` with its message.
void HandleException(const std::exception_ptr& error,
                     const std::function<void(const std::string& message)>& show);

} // namespace vcl
