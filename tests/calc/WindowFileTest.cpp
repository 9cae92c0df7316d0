// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's file (ui/Unit1.ui) and the table of controls: the file has a
// control of each name, and leaves the texts that carry a rule (the default
// texts, the intervals) to the table, so that they have one home.

#include "calc/Berechnen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace ostavel;

namespace {

std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The element of the widget called `name`, "" when there is none.
std::string widget(const std::string& file, std::string_view name) {
    const std::string opening = "name=\"" + std::string(name) + "\">";
    const std::size_t at = file.find(opening);
    if (at == std::string::npos || file.rfind("<widget ", at) == std::string::npos)
        return {};
    const std::size_t end = file.find("</widget>", at);
    return file.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The text between the first `open`...`>` and `close` after `from`.
std::optional<std::string> element(const std::string& text, const std::string& open,
                                   const std::string& close, std::size_t& from) {
    const std::size_t start = text.find(open, from);
    if (start == std::string::npos)
        return std::nullopt;
    const std::size_t content = text.find('>', start) + 1;
    const std::size_t end = text.find(close, content);
    from = end + close.size();
    return text.substr(content, end - content);
}

std::optional<std::string> property(const std::string& widget, const std::string& name) {
    std::size_t from = 0;
    const auto body = element(widget, "<property name=\"" + name + "\"", "</property>", from);
    if (!body)
        return std::nullopt;
    from = 0;
    return element(*body, "<string", "</string>", from);
}

// The default text: QLineEdit's "text", or the combo box's "Text".
std::optional<std::string> startText(const std::string& widget) {
    if (auto text = property(widget, "text"))
        return text;
    return property(widget, "Text");
}

std::vector<std::string> items(const std::string& widget) {
    std::vector<std::string> list;
    std::size_t from = 0;
    const auto body = element(widget, "<property name=\"Items\"", "</property>", from);
    if (!body)
        return list;
    from = 0;
    while (auto item = element(*body, "<string>", "</string>", from))
        list.push_back(*item);
    return list;
}

TEST(WindowFile, NamesEveryControlAndLeavesItsTextsToTheTable) {
    const std::string file = readFile(OSTAVEL_WINDOW_FILE);
    ASSERT_FALSE(file.empty()) << OSTAVEL_WINDOW_FILE;
    for (const ControlInfo& info : Controls) {
        const std::string w = widget(file, info.Name);
        ASSERT_FALSE(w.empty()) << info.Name;
        EXPECT_EQ(startText(w), std::nullopt) << info.Name;
    }
    EXPECT_TRUE(items(widget(file, Name(Control::Zinsverrechnung))).empty());
    // The reading itself: the rates' list and a caption's text are found.
    EXPECT_FALSE(items(widget(file, Name(Control::Zinssatz))).empty());
    EXPECT_EQ(property(widget(file, "Label3"), "text"), "Zinssatz pro Jahr in Prozent:");
}

TEST(WindowFile, DefaultsAreAmongTheListedChoices) {
    // The combo boxes start at one of their own entries.
    const std::string file = readFile(OSTAVEL_WINDOW_FILE);
    for (const Control c : {Control::Anlagedauer, Control::Zinssatz}) {
        const auto list = items(widget(file, Name(c)));
        ASSERT_FALSE(list.empty()) << Name(c);
        EXPECT_NE(std::find(list.begin(), list.end(), *Info(c).Default), list.end()) << Name(c);
    }
}

TEST(Controls, DefaultsTakeTheSeparatorInForce) {
    EXPECT_EQ(DefaultText(Control::Zinssatz, U','), "1,00");
    EXPECT_EQ(DefaultText(Control::Zinssatz, U'.'), "1.00");
    EXPECT_EQ(DefaultText(Control::Zinssatz, U'\u066B'), "1\u066B00");
    EXPECT_EQ(DefaultText(Control::Anlagedauer, U'.'), "360");
    EXPECT_EQ(DefaultText(Control::Zinsverrechnung, U','), std::nullopt);
    // The one rewrite of designed texts, which the window's rate list takes too.
    EXPECT_EQ(WithSeparator("0,50", U'\u066B'), "0\u066B50");
    EXPECT_EQ(WithSeparator("1,00", U','), "1,00");
    EXPECT_EQ(WithSeparator("1.000,5", U'.'), "1.000.5");
    EXPECT_EQ(WithSeparator("jährlich", U'\u00B7'), "jährlich");
}

TEST(Warnings, AreTheFourOfTheCommandInCheckingOrder) {
    // Number, entry and message of each warning, as the command shows them.
    struct Expected {
        int number;
        Control entry;
        std::string_view message;
    };
    const std::vector<Expected> expected{
        {1, Control::Anlagebetrag, "Anlage-Betrag ungültig!"},
        {2, Control::Anlagedauer, "Anlage-Dauer ungültig!"},
        {3, Control::Zinssatz, "Zinssatz ungültig!"},
        {4, Control::Zinsverrechnung, "Bitte Zinsverrechnung auswählen!"},
    };
    ASSERT_EQ(Warnings.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(static_cast<int>(Warnings[k].number), expected[k].number);
        EXPECT_EQ(Warnings[k].control, expected[k].entry) << expected[k].number;
        EXPECT_EQ(Warnings[k].Message, expected[k].message);
        EXPECT_EQ(&Info(Warnings[k].number), &Warnings[k]);
    }
    // The entries are the four controls the user fills in.
    EXPECT_EQ(EntryCount, 4u);
}

TEST(Readme, NumbersTheWarningsAsTheTableDoes) {
    // The README's table of warnings has a row for each, and its batch
    // record counts them; its lines may wrap anywhere.
    std::string readme;
    for (const char c : readFile(OSTAVEL_README)) {
        if (c != ' ' && c != '\n')
            readme += c;
        else if (!readme.empty() && readme.back() != ' ')
            readme += ' ';
    }
    ASSERT_FALSE(readme.empty()) << OSTAVEL_README;
    for (const WarningInfo& info : Warnings) {
        const std::string row = "| " + std::to_string(static_cast<int>(info.number)) + " | \"" +
                                std::string(info.Message) + "\" |";
        EXPECT_NE(readme.find(row), std::string::npos) << row;
    }
    EXPECT_EQ(readme.find("| " + std::to_string(Warnings.size() + 1) + " | \""), std::string::npos);
    const std::string count = "its number 1 to " + std::to_string(Warnings.size()) + ",";
    EXPECT_NE(readme.find(count), std::string::npos) << count;
}

} // namespace
