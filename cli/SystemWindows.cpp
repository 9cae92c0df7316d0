// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/System.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace ostavel::cli::system {

const std::string_view LineEnd = "\r\n";

namespace {

std::string utf8(const wchar_t* text) {
    // Unpaired surrogates become U+FFFD.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back(); // the terminating NUL
    return out;
}

} // namespace

std::vector<std::string> CommandLineWords(int argc, char** argv) {
    // argv holds the words in the ANSI code page, which loses "ä" on many
    // systems and "·" on most; the wide command line keeps every character.
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> words{
        CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree};
    if (!words)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        out.push_back(utf8(words.get()[k]));
    return out;
}

DecimalSeparator LocaleDecimalSeparator() {
    wchar_t decimal[16] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 16) <= 1)
        return '.';
    const char32_t first = static_cast<char16_t>(decimal[0]);
    if (first >= 0xD800 && first < 0xDC00) {
        const char32_t second = static_cast<char16_t>(decimal[1]);
        if (second >= 0xDC00 && second < 0xE000)
            return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
        return '.';
    }
    if (first >= 0xDC00 && first < 0xE000)
        return '.';
    return first;
}

namespace {

UINT consoleCodePage = 0;

void restoreConsoleCodePage() {
    SetConsoleOutputCP(consoleCodePage);
}

} // namespace

void UseBinaryStandardStreams() {
    // In text mode the C library would turn LF into CR LF on its own and end
    // the input at the first Ctrl-Z.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A console shows the UTF-8 texts as such while the program runs, and
    // gets its own code page back at the end.
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit(restoreConsoleCodePage);
}

} // namespace ostavel::cli::system
