// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/Berechnen.h"
#include "calc/TextWindow.h"
#include "calc/Zinsplan.h"

#include <array>
#include <string>

// The plan of a case in the lines `ostavel-calc --plan` prints (the header of
// the columns, then one line a row, fields apart by TAB), made from the core
// alone: the calculate command's checked values, their plan, its texts with
// ','. What the window's plan is held to where the calculator has no --plan.
// Empty where the case is refused.
inline std::string PlanLines(const std::array<std::string, 4>& entries) {
    ostavel::TextWindow window({entries[0], entries[1], entries[2], entries[3]});
    const ostavel::CommandOutcome outcome = ostavel::Berechnen(window);
    if (outcome.kind != ostavel::CommandOutcome::Kind::Computed)
        return {};
    std::string printed;
    const auto line = [&](const auto& fields) {
        for (std::size_t k = 0; k < fields.size(); ++k)
            printed += (k ? "\t" : "") + std::string(fields[k]);
        printed += '\n';
    };
    line(ostavel::PlanSpalten);
    const ostavel::Eingaben& in = outcome.inputs;
    for (const ostavel::Planzeile& row :
         ostavel::Zinsplan(in.Anlagebetrag, in.Anlagedauer, in.Tageszinssatz, in.Verrechnungstage))
        line(ostavel::PlanTexte(row, U','));
    return printed;
}
