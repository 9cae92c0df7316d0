// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Zinsberechnung written a second time on MPFR, every rounding spelled out:
// ext() rounds an exact result to 64 bits, dbl() rounds that to 53 bits.
// The two must agree to the last bit on random deposits of every kind, and
// so must the capital after every period that the plan reports.

#include "MpfrRounding.h"

#include "calc/Berechnen.h"
#include "calc/Exceptions.h"
#include "calc/FloatEnvironment.h"
#include "calc/NumberText.h"
#include "calc/Store.h"
#include "calc/Zinsberechnung.h"
#include "calc/Zinsplan.h"

#include "tests/support/Random.h"
#include "tests/support/X87.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace ostavel;
using oracle::Number;

namespace {

using testsupport::logUniform;
using testsupport::Rng;
using testsupport::uniform;

struct Overflow {};

// The computation on MPFR. Doubles are held as doubles and enter every
// operation exactly; ext() and dbl() are the only roundings.
class Model {
public:
    struct Result {
        double Endkapital;
        long double Zinsertrag, Rendite;
    };

    // x: annual percent as an extended value. r = dbl(ext(x * K)).
    double dailyRate(long double x) {
        mpfr_set_ld(a_, x, MPFR_RNDN);
        mpfr_set_d(b_, K, MPFR_RNDN);
        ext(mpfr_mul(t_, a_, b_, MPFR_RNDN));
        return dbl(t_);
    }

    // P, N, r, T as Zinsberechnung takes them; throws Overflow. The capital
    // after each period, and after the last incomplete one, goes to periodEnds.
    Result run(double P, int N, double r, int T, std::vector<double>* periodEnds = nullptr) {
        double C = P;
        double D = mulDbl(r, C);
        double A = +0.0;
        bool flag = false;
        for (int i = 1; i <= N; ++i) {
            A = addDbl(A, D);
            flag = false;
            // The remainder of the two whole numbers as doubles, as fmod gives it.
            if (std::fmod(static_cast<double>(i), static_cast<double>(T)) == 0) {
                C = addDbl(P, A);
                flag = true;
                D = mulDbl(r, C);
                if (periodEnds)
                    periodEnds->push_back(C);
            }
        }
        if (!flag) {
            const double m = std::fmod(static_cast<double>(N), static_cast<double>(T));
            mpfr_set_d(a_, m, MPFR_RNDN);
            mpfr_set_d(b_, D, MPFR_RNDN);
            ext(mpfr_mul(t_, a_, b_, MPFR_RNDN)); // m * D stays extended
            mpfr_set_d(b_, C, MPFR_RNDN);
            ext(mpfr_add(t_, t_, b_, MPFR_RNDN));
            C = dbl(t_);
            if (periodEnds)
                periodEnds->push_back(C);
        }
        Result result;
        result.Endkapital = C;
        mpfr_set_d(a_, C, MPFR_RNDN);
        mpfr_set_d(b_, P, MPFR_RNDN);
        ext(mpfr_sub(t_, a_, b_, MPFR_RNDN));
        result.Zinsertrag = mpfr_get_ld(t_, MPFR_RNDN);
        ext(mpfr_div(t_, a_, b_, MPFR_RNDN));       // C / P
        ext(mpfr_sub_ui(t_, t_, 1, MPFR_RNDN));     // - 1
        ext(mpfr_mul_ui(t_, t_, 36000, MPFR_RNDN)); // * 36000
        ext(mpfr_div_si(t_, t_, N, MPFR_RNDN));     // / N
        result.Rendite = mpfr_get_ld(t_, MPFR_RNDN);
        return result;
    }

private:
    void ext(int ternary) { oracle::finishExtended(t_, ternary); }

    double dbl(mpfr_srcptr x) {
        bool overflow = false;
        const double d = oracle::roundToDouble(x, overflow);
        if (overflow)
            throw Overflow{};
        return d;
    }

    double addDbl(double x, double y) {
        mpfr_set_d(a_, x, MPFR_RNDN);
        mpfr_set_d(b_, y, MPFR_RNDN);
        ext(mpfr_add(t_, a_, b_, MPFR_RNDN));
        return dbl(t_);
    }

    double mulDbl(double x, double y) {
        mpfr_set_d(a_, x, MPFR_RNDN);
        mpfr_set_d(b_, y, MPFR_RNDN);
        ext(mpfr_mul(t_, a_, b_, MPFR_RNDN));
        return dbl(t_);
    }

    Number a_{64}, b_{64}, t_{64};
};

// The computation a third time, on the x87 unit: long double operations
// round once to 64 bits, each store into a double rounds once more.
struct X87Model {
    static std::optional<Model::Result> run(double P, int N, double r, int T,
                                            std::vector<double>* periodEnds = nullptr) {
        auto store = [](long double v) {
            const double d = static_cast<double>(v);
            if (std::isinf(d))
                throw Overflow{};
            return d;
        };
        try {
            double C = P;
            double D = store(static_cast<long double>(r) * C);
            double A = +0.0;
            bool flag = false;
            for (int i = 1; i <= N; ++i) {
                A = store(static_cast<long double>(A) + D);
                flag = false;
                if (i % T == 0) {
                    C = store(static_cast<long double>(P) + A);
                    flag = true;
                    D = store(static_cast<long double>(r) * C);
                    if (periodEnds)
                        periodEnds->push_back(C);
                }
            }
            if (!flag) {
                C = store(static_cast<long double>(N % T) * D + C);
                if (periodEnds)
                    periodEnds->push_back(C);
            }
            const long double c = C;
            return Model::Result{C, c - P, ((c / P - 1) * 36000) / N};
        } catch (const Overflow&) {
            return std::nullopt;
        }
    }
};

// A number text as a user types it, with '.' as the separator.
std::string decimalText(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

// The decimal value of a text rounded once to extended, by MPFR.
long double decimalToExtended(const std::string& text) {
    Number v(64);
    oracle::finishExtended(v, mpfr_strtofr(v, text.c_str(), nullptr, 10, MPFR_RNDN));
    return mpfr_get_ld(v, MPFR_RNDN);
}

struct Case {
    double P;
    int N;
    long double x; // annual percent
    int T;
};

// Days: mostly short terms, with enough long ones and the turning points
// around period ends (N = kT, kT + 1, kT - 1) and the longest term.
int drawDays(Rng& rng, int T) {
    switch (uniform(rng, 0, 19)) {
    case 0:
        return HighestDuration - uniform(rng, 0, 1);
    case 1:
    case 2: {
        const int k = uniform(rng, 1, HighestDuration / T);
        return std::clamp(k * T + uniform(rng, -1, 1), 1, HighestDuration);
    }
    case 3:
    case 4:
        return uniform(rng, 20000, HighestDuration);
    case 5:
    case 6:
    case 7:
    case 8:
        return uniform(rng, 1, 20000);
    default:
        return uniform(rng, 1, 1500);
    }
}

// Amounts from one euro to the edge of overflow. Typed amounts come from a
// text: the decimal value rounded to extended, then stored as a double.
double drawAmount(Rng& rng) {
    switch (uniform(rng, 0, 9)) {
    case 0:
        return 1.0;
    case 1:
    case 2:
        return uniform(rng, 1, 100000);
    case 3:
    case 4:
    case 5: {
        const long double x = decimalToExtended(decimalText(logUniform(rng, 1, 1e9), 2));
        return static_cast<double>(x);
    }
    case 6:
        return logUniform(rng, 1, 1e15);
    case 7:
        return logUniform(rng, 1e15, 1e250);
    default:
        return logUniform(rng, 1e250, 1.7e308); // overflow possible
    }
}

// Annual percents from 0.00108 to 90: typed texts with up to five decimals,
// any extended value in between, and both ends.
long double drawPercent(Rng& rng) {
    switch (uniform(rng, 0, 19)) {
    case 0:
        return 90.0L;
    case 1:
        return decimalToExtended("0.00108");
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        return decimalToExtended(decimalText(logUniform(rng, 0.00108, 90), uniform(rng, 0, 5)));
    default: {
        const long double lo = std::log(0.00108L), hi = std::log(90.0L);
        const long double u = static_cast<long double>(rng() >> 11) / 9007199254740992.0L;
        // a random extended value; its last bits from the generator, not from exp()
        long double x = std::exp(lo + u * (hi - lo));
        std::uint64_t significand = oracle::bitsOf(x).significand ^ (rng() & 0x7FF);
        std::memcpy(&x, &significand, 8);
        return x;
    }
    }
}

// Ten shards of deposits, so that ctest can spread them over the cores.
#ifdef OSTAVEL_ORACLE_SANITIZED
constexpr int Cases = 250;
#else
constexpr int Cases = 10000;
#endif
constexpr int Shards = 10;

std::string describe(const std::optional<Model::Result>& r) {
    if (!r)
        return "EOverflow";
    return oracle::describe(r->Endkapital) + " " + oracle::describe(r->Zinsertrag) + " " +
           oracle::describe(r->Rendite);
}

bool same(const std::optional<Model::Result>& x, const std::optional<Model::Result>& y) {
    if (!x || !y)
        return !x && !y;
    return oracle::bitsOf(x->Endkapital) == oracle::bitsOf(y->Endkapital) &&
           oracle::bitsOf(x->Zinsertrag) == oracle::bitsOf(y->Zinsertrag) &&
           oracle::bitsOf(x->Rendite) == oracle::bitsOf(y->Rendite);
}

// What is wrong with the plan of a case, against the period ends of both
// models: every row's capital to the bit, its day, and its two interest
// columns as the x87 unit subtracts. Empty when nothing is.
std::string planFault(const Case& c, double r, bool computed, const std::vector<double>& modelEnds,
                      const std::vector<double>& hardwareEnds) {
    std::vector<Planzeile> plan;
    try {
        plan = Zinsplan(c.P, c.N, r, c.T);
    } catch (const EOverflow&) {
        return computed ? "plan: EOverflow" : "";
    }
    if (!computed)
        return "plan of an overflowing case";
    const std::size_t rows = static_cast<std::size_t>(c.N / c.T + (c.N % c.T != 0 ? 1 : 0));
    if (plan.size() != rows || modelEnds.size() != rows || hardwareEnds.size() != rows)
        return "plan rows " + std::to_string(plan.size()) + ", MPFR model " +
               std::to_string(modelEnds.size()) + ", x87 model " +
               std::to_string(hardwareEnds.size()) + ", expected " + std::to_string(rows);
    double previous = c.P;
    for (std::size_t k = 0; k < rows; ++k) {
        const Planzeile& row = plan[k];
        const double C = modelEnds[k];
        const long double credited = static_cast<long double>(C) - previous;
        const long double soFar = static_cast<long double>(C) - c.P;
        const auto period = static_cast<std::int32_t>(k + 1);
        if (row.Periode != period || row.Tag != std::min(period * c.T, c.N) ||
            oracle::bitsOf(row.Kapital) != oracle::bitsOf(C) ||
            oracle::bitsOf(C) != oracle::bitsOf(hardwareEnds[k]) ||
            oracle::bitsOf(x87::toLongDouble(row.Zinsgutschrift)) != oracle::bitsOf(credited) ||
            oracle::bitsOf(x87::toLongDouble(row.ZinsenBisher)) != oracle::bitsOf(soFar))
            return "plan row " + std::to_string(k + 1) + ": day " + std::to_string(row.Tag) +
                   ", capital " + oracle::describe(row.Kapital) + " credited " +
                   oracle::describe(x87::toLongDouble(row.Zinsgutschrift)) + " so far " +
                   oracle::describe(x87::toLongDouble(row.ZinsenBisher)) + "; MPFR model " +
                   oracle::describe(C) + ", x87 model " + oracle::describe(hardwareEnds[k]) +
                   " credited " + oracle::describe(credited) + " so far " +
                   oracle::describe(soFar);
        previous = C;
    }
    return "";
}

class ZinsberechnungModel : public ::testing::TestWithParam<int> {};

TEST_P(ZinsberechnungModel, AgreesToTheLastBitOnRandomDeposits) {
    InitFloatEnvironment();
    oracle::useExtendedRange();
    Rng rng(0x2B1E5 + static_cast<unsigned>(GetParam()));
    Model model;
    int compared = 0, overflows = 0, mismatches = 0;
    int perInterval[4] = {};
    std::vector<std::string> examples;
    auto note = [&](const Case& c, const std::string& what) {
        if (++mismatches <= 5) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "P=%a N=%d x=%La T=%d: ", c.P, c.N, c.x, c.T);
            examples.push_back(buf + what);
        }
    };

    while (compared < Cases) {
        const int interval = uniform(rng, 0, 3);
        Case c;
        c.T = Zinsverrechnungsarten[static_cast<std::size_t>(interval)].Verrechnungstage;
        c.N = drawDays(rng, c.T);
        c.P = drawAmount(rng);
        c.x = drawPercent(rng);
        if (compared % 50 == 0) { // an amount that overflows for sure, so every shard sees some
            c.P = logUniform(rng, 1e300, 1.7e308);
            c.N = uniform(rng, 20000, HighestDuration);
            c.x = 90.0L;
        }

        // The daily rate as the calculate command forms it, both ways.
        const double r = dbl(x87::toExtended(c.x) * K);
        if (oracle::bitsOf(r) != oracle::bitsOf(model.dailyRate(c.x))) {
            note(c, "daily rate " + oracle::describe(r) + ", model " +
                        oracle::describe(model.dailyRate(c.x)));
            continue;
        }
        if (r < LowestDailyRate || r > HighestDailyRate)
            continue; // refused by the command, never computed

        std::optional<Model::Result> want;
        std::vector<double> modelEnds, hardwareEnds;
        try {
            want = model.run(c.P, c.N, r, c.T, &modelEnds);
        } catch (const Overflow&) {
        }
        ++compared;
        ++perInterval[interval];
        std::optional<Model::Result> got;
        try {
            const Zinsergebnis z = Zinsberechnung(c.P, c.N, r, c.T);
            got = Model::Result{z.Endkapital, x87::toLongDouble(z.Zinsertrag),
                                x87::toLongDouble(z.Rendite)};
        } catch (const EOverflow&) {
            ++overflows;
        }
        const std::optional<Model::Result> hardware =
            X87Model::run(c.P, c.N, r, c.T, &hardwareEnds);
        if (!same(got, want) || !same(got, hardware))
            note(c, "got " + describe(got) + ", MPFR model " + describe(want) + ", x87 model " +
                        describe(hardware));
        if (const std::string fault = planFault(c, r, got.has_value(), modelEnds, hardwareEnds);
            !fault.empty())
            note(c, fault);
    }
    EXPECT_EQ(mismatches, 0) << ::testing::PrintToString(examples);
    EXPECT_GT(overflows, 0);
    EXPECT_LT(overflows, Cases / 10);
    for (int n : perInterval)
        EXPECT_GT(n, Cases / 8);
}

INSTANTIATE_TEST_SUITE_P(Shards, ZinsberechnungModel, ::testing::Range(0, Shards),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Shard" + std::to_string(info.param);
                         });

// The model agrees with the worked figures for the widest growth and for
// an overflow, so a shared mistake cannot pass as agreement.
TEST(ZinsberechnungModelExtremes, ReproducesTheWorkedFigures) {
    InitFloatEnvironment();
    oracle::useExtendedRange();
    Model model;
    const double r90 = model.dailyRate(90.0L);
    EXPECT_EQ(r90, HighestDailyRate);
    EXPECT_EQ(model.dailyRate(1.0L), K);
    EXPECT_EQ(model.run(1, 50000, r90, 30).Endkapital, 2.2268488627830657e52);
    EXPECT_THROW(model.run(1e308, 360, r90, 30), Overflow);
    EXPECT_EQ(model.run(750, 4110, model.dailyRate(6.0L), 30).Endkapital, 1485.2915969497396);
}

} // namespace
