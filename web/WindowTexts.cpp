// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the window's texts of calc/Window.h as JSON for make-page.py, which
// builds the page from the form description and these: the entries in the
// order the core takes them, each control's default text as designed, and
// the entries of the interval list.
//
// Usage: node ostavel-window-texts.js OUT_JSON

#include "Json.h"

#include "calc/Window.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: ostavel-window-texts OUT_JSON\n";
        return 2;
    }
    std::vector<std::string_view> entries;
    std::string defaults;
    for (const ostavel::ControlInfo& info : ostavel::Controls) {
        if (info.entry)
            entries.push_back(info.Name);
        if (!info.Default)
            continue;
        defaults += defaults.empty() ? "{" : ",";
        web::AppendJsonString(defaults, info.Name);
        defaults += ':';
        web::AppendJsonString(defaults, *info.Default);
    }
    std::vector<std::string_view> intervals;
    for (const auto& art : ostavel::Zinsverrechnungsarten)
        intervals.push_back(art.Text);

    std::string json = "{\"entries\":";
    web::AppendJsonArray(json, entries);
    json += ",\"defaults\":" + defaults + "},\"items\":{";
    web::AppendJsonString(json, ostavel::Name(ostavel::Control::Zinsverrechnung));
    json += ':';
    web::AppendJsonArray(json, intervals);
    json += "}}\n";

    std::ofstream out(argv[1], std::ios::binary);
    out << json;
    return out.flush() ? 0 : 1;
}
