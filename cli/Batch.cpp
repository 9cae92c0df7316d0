#include "cli/Batch.h"

#include "calc/Exceptions.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <istream>
#include <langinfo.h>
#include <locale.h>
#include <ostream>

namespace ostavel::cli {

namespace {

// The window of the command-line calculator: six texts and nothing else.
class TextWindow final : public WindowOperations {
public:
    TextWindow(std::string_view amount, std::string_view days, std::string_view rate,
               std::string_view interval, DecimalSeparator separator)
        : separator_(separator) {
        text(Control::Anlagebetrag) = amount;
        text(Control::Anlagedauer) = days;
        text(Control::Zinssatz) = rate;
        text(Control::Zinsverrechnung) = interval;
        text(Control::Zinsertrag) = "0";
        text(Control::EffZinssatz) = "0";
    }

    std::string GetText(Control control) override { return text(control); }
    void SetText(Control control, const std::string& value) override { text(control) = value; }
    void SetFocus(Control) override {}
    void ShowWarning(const std::string& message) override { warning = message; }
    void Beep() override {}
    DecimalSeparator GetDecimalSeparator() override { return separator_; }

    std::string& text(Control control) { return texts_[static_cast<std::size_t>(control)]; }

    std::string warning;

private:
    std::array<std::string, 6> texts_;
    DecimalSeparator separator_;
};

std::string shortestDouble(double value) {
    std::array<char, 64> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string exactExtended(Extended value) {
    return FormatExtendedExact(value);
}

constexpr std::string_view Usage =
    "Aufruf: ostavel-calc [--separator=C] [--exact] BETRAG TAGE ZINSSATZ VERRECHNUNG\n"
    "        ostavel-calc [--separator=C] [--exact] --batch\n"
    "VERRECHNUNG: monatlich, vierteljährlich, halbjährlich, jährlich oder \"\".\n"
    "--batch liest je Zeile vier durch TAB getrennte Texte von der Standardeingabe.\n";

} // namespace

CaseResult RunCase(std::string_view amount, std::string_view days, std::string_view rate,
                   std::string_view interval, DecimalSeparator separator) {
    TextWindow window(amount, days, rate, interval, separator);
    CaseResult result;
    CommandOutcome outcome;
    try {
        outcome = Berechnen(window);
    } catch (const Exception& error) {
        // The computation's error, as the error box would show it.
        result.kind = CaseResult::Kind::Failed;
        result.message = MessageWithFullStop(error.Message);
        return result;
    }
    if (outcome.kind == CommandOutcome::Kind::Warned) {
        result.kind = CaseResult::Kind::Warned;
        result.warning = outcome.warning;
        result.message = window.warning;
        return result;
    }
    result.kind = CaseResult::Kind::Computed;
    result.days = window.text(Control::Anlagedauer);
    result.zinsertrag = window.text(Control::Zinsertrag);
    result.rendite = window.text(Control::EffZinssatz);
    result.endkapital = outcome.result.Endkapital;
    result.exactZinsertrag = outcome.result.Zinsertrag;
    result.exactRendite = outcome.result.Rendite;
    return result;
}

namespace {

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

} // namespace

std::string AnswerBatchLine(std::string_view line, const Options& options) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const auto fields = splitFields(line);
    if (fields.size() != 4)
        return "error\tZeile ungültig: vier durch TAB getrennte Texte erwartet, " +
               std::to_string(fields.size()) + " gefunden";

    const CaseResult r = RunCase(fields[0], fields[1], fields[2], fields[3], options.separator);
    switch (r.kind) {
    case CaseResult::Kind::Computed: {
        std::string out = "ok\t" + r.days + "\t" + r.zinsertrag + "\t" + r.rendite;
        if (options.exact)
            out += "\t" + shortestDouble(r.endkapital) + "\t" + exactExtended(r.exactZinsertrag) +
                   "\t" + exactExtended(r.exactRendite);
        return out;
    }
    case CaseResult::Kind::Warned:
        return "warning\t" + std::to_string(static_cast<int>(r.warning)) + "\t" + r.message;
    case CaseResult::Kind::Failed:
        break;
    }
    return "error\t" + r.message;
}

int RunBatch(std::istream& in, std::ostream& out, const Options& options) {
    std::string line;
    while (std::getline(in, line)) {
        out << AnswerBatchLine(line, options) << '\n';
    }
    out.flush();
    return 0;
}

DecimalSeparator LocaleDecimalSeparator() {
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0))
        return '.';
    const std::string_view radix = nl_langinfo_l(RADIXCHAR, user);
    DecimalSeparator separator = '.';
    // The first character; the locales a desktop uses write it in UTF-8.
    for (std::size_t length = 1; length <= 4 && length <= radix.size(); ++length) {
        if (auto c = SingleCharacter(radix.substr(0, length))) {
            separator = *c;
            break;
        }
    }
    freelocale(user);
    return separator;
}

int Main(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
         std::ostream& err, DecimalSeparator localeSeparator) {
    Options options;
    options.separator = localeSeparator;
    bool batch = false;
    bool optionsEnded = false;
    std::vector<std::string_view> texts;

    auto wrongUse = [&](std::string_view why) {
        err << "ostavel-calc: " << why << "\n" << Usage;
        return 2;
    };

    // Options are words that start with "--"; "--" ends them, so that a text
    // such as "-5" or "--5" can still be given as an entry.
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        if (optionsEnded || !arg.starts_with("--")) {
            texts.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--exact") {
            options.exact = true;
        } else if (arg == "--batch") {
            batch = true;
        } else if (arg == "--help") {
            out << Usage;
            return 0;
        } else if (arg.starts_with("--separator=")) {
            const auto c = SingleCharacter(arg.substr(12));
            // A control character would break the lines and fields of the output.
            if (!c || *c < 0x20 || *c == 0x7F)
                return wrongUse("--separator= braucht genau ein druckbares Zeichen");
            options.separator = *c;
        } else {
            return wrongUse("unbekannte Option " + std::string(arg));
        }
    }

    if (batch) {
        if (!texts.empty())
            return wrongUse("--batch nimmt keine weiteren Texte");
        return RunBatch(in, out, options);
    }
    if (texts.size() != 4)
        return wrongUse("vier Texte erwartet: BETRAG TAGE ZINSSATZ VERRECHNUNG");

    const CaseResult r = RunCase(texts[0], texts[1], texts[2], texts[3], options.separator);
    switch (r.kind) {
    case CaseResult::Kind::Computed:
        out << "Anlagedauer: " << r.days << "\nZinsertrag: " << r.zinsertrag
            << "\nRendite: " << r.rendite << '\n';
        if (options.exact)
            out << "Endkapital: " << shortestDouble(r.endkapital)
                << "\nZinsertrag exakt: " << exactExtended(r.exactZinsertrag)
                << "\nRendite exakt: " << exactExtended(r.exactRendite) << '\n';
        out.flush();
        return 0;
    case CaseResult::Kind::Warned:
        err << r.message << '\n';
        return 1;
    case CaseResult::Kind::Failed:
        break;
    }
    err << r.message << '\n';
    return 3;
}

} // namespace ostavel::cli
