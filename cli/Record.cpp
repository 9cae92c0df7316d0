// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Record.h"
#include "cli/ToChars.h"

#include "calc/Zinsplan.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace ostavel::cli {

namespace {

using Kind = CaseResult::Kind;

// Where a field is written.
enum class Shown {
    Always,
    Exact,    // with --exact only
    BatchOnly // not in single-case mode
};

// One field of a case's answer.
struct Field {
    Kind kind;             // the kind of case it belongs to
    std::string_view name; // "name: " before it in single-case mode; "" for none
    Shown shown;
    void (*append)(std::string& text, const CaseResult& result);
};

void appendShortestDouble(std::string& text, double value) {
    std::array<char, 64> buffer;
    const auto written = to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    text.append(buffer.data(), written.ptr);
}

// The answer's fields, in order.
constexpr std::array<Field, 9> Fields{{
    {Kind::Computed, "Anlagedauer", Shown::Always,
     [](std::string& t, const CaseResult& r) { t += r.days; }},
    {Kind::Computed, "Zinsertrag", Shown::Always,
     [](std::string& t, const CaseResult& r) { t += r.zinsertrag; }},
    {Kind::Computed, "Rendite", Shown::Always,
     [](std::string& t, const CaseResult& r) { t += r.rendite; }},
    {Kind::Computed, "Endkapital", Shown::Exact,
     [](std::string& t, const CaseResult& r) { appendShortestDouble(t, r.endkapital); }},
    {Kind::Computed, "Zinsertrag exakt", Shown::Exact,
     [](std::string& t, const CaseResult& r) { t += FormatExtendedExact(r.exactZinsertrag); }},
    {Kind::Computed, "Rendite exakt", Shown::Exact,
     [](std::string& t, const CaseResult& r) { t += FormatExtendedExact(r.exactRendite); }},
    {Kind::Warned, "", Shown::BatchOnly,
     [](std::string& t, const CaseResult& r) { t += std::to_string(static_cast<int>(r.warning)); }},
    {Kind::Warned, "", Shown::Always, [](std::string& t, const CaseResult& r) { t += r.message; }},
    {Kind::Failed, "", Shown::Always, [](std::string& t, const CaseResult& r) { t += r.message; }},
}};

// The plan's columns that --exact writes its own way, in the order of
// PlanSpalten; the others keep the window's text (PlanTexte).
using PlanField = void (*)(std::string& text, const Planzeile& row);
constexpr std::array<PlanField, PlanSpalten.size()> ExactPlanFields{{
    nullptr, // Periode
    nullptr, // Tag
    [](std::string& t, const Planzeile& z) { t += FormatExtendedExact(z.Zinsgutschrift); },
    [](std::string& t, const Planzeile& z) { t += FormatExtendedExact(z.ZinsenBisher); },
    [](std::string& t, const Planzeile& z) { appendShortestDouble(t, z.Kapital); },
}};

// The kind of case as batch mode names it.
std::string_view kindName(Kind kind) {
    switch (kind) {
    case Kind::Computed:
        return "ok";
    case Kind::Warned:
        return "warning";
    case Kind::Failed:
        break;
    }
    return "error";
}

} // namespace

void AppendRecord(std::string& text, const CaseResult& result, bool exact, Layout layout,
                  std::string_view lineEnd) {
    const bool batch = layout == Layout::Batch;
    if (batch)
        text += kindName(result.kind);
    for (const Field& field : Fields) {
        if (field.kind != result.kind)
            continue;
        if ((field.shown == Shown::Exact && !exact) || (field.shown == Shown::BatchOnly && !batch))
            continue;
        if (batch) {
            text += '\t';
            field.append(text, result);
            continue;
        }
        if (!field.name.empty()) {
            text += field.name;
            text += ": ";
        }
        field.append(text, result);
        text += lineEnd;
    }
}

void AppendPlan(std::string& text, const CaseResult& result, bool exact,
                DecimalSeparator separator, std::string_view lineEnd) {
    AppendPlanTable(text, result.plan, separator, lineEnd,
                    [exact](std::string& t, const Planzeile& row, std::size_t column) {
                        if (!exact || !ExactPlanFields[column])
                            return false;
                        ExactPlanFields[column](t, row);
                        return true;
                    });
}

} // namespace ostavel::cli
