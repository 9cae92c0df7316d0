// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// plan-lines AMOUNT DAYS RATE INTERVAL: the case's plan as PlanLines makes it,
// for the X test where the calculator has no --plan. Exit 1 for a refused case.
#include "PlanLines.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    const std::string printed = PlanLines({argv[1], argv[2], argv[3], argv[4]});
    std::fputs(printed.c_str(), stdout);
    return printed.empty() ? 1 : 0;
}
