// SPDX-FileCopyrightText: The Ostavel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Zinsberechnung over the longest term beside the cheapest loop that could
// do its work: 50000 dependent double additions. The computation's price is
// its ratio to that chain; the plan's price is its ratio to the computation. Arguments: the crediting period T in days, and
// the annual rate in percent (90, the highest, crosses the most binades).

#include "calc/FloatEnvironment.h"
#include "calc/Zinsberechnung.h"
#include "calc/Zinsplan.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t Days = 50000;

void BM_Zinsberechnung(benchmark::State& state) {
    ostavel::InitFloatEnvironment();
    double P = 1234.56;
    // The daily rate of an annual rate given in per mille.
    double r = 0x1.D208A5A912E32p-16 * static_cast<double>(state.range(1)) / 10;
    std::int32_t N = Days;
    auto T = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(P);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(N);
        benchmark::DoNotOptimize(T);
        const ostavel::Zinsergebnis z = ostavel::Zinsberechnung(P, N, r, T);
        benchmark::DoNotOptimize(z);
    }
    state.SetItemsProcessed(state.iterations() * Days);
}
BENCHMARK(BM_Zinsberechnung)
    ->ArgNames({"T", "permille"})
    ->Args({30, 35})
    ->Args({90, 35})
    ->Args({180, 35})
    ->Args({360, 35})
    ->Args({30, 900});

// The plan of the longest term, beside the plain computation of the same
// case above: the same days, plus a row for each of the periods.
void BM_Zinsplan(benchmark::State& state) {
    ostavel::InitFloatEnvironment();
    double P = 1234.56;
    double r = 0x1.D208A5A912E32p-16 * static_cast<double>(state.range(1)) / 10;
    std::int32_t N = Days;
    auto T = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(P);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(N);
        benchmark::DoNotOptimize(T);
        const std::vector<ostavel::Planzeile> plan = ostavel::Zinsplan(P, N, r, T);
        benchmark::DoNotOptimize(plan.data());
    }
    state.SetItemsProcessed(state.iterations() * Days);
}
BENCHMARK(BM_Zinsplan)->ArgNames({"T", "permille"})->Args({30, 35})->Args({30, 900});

// One rounded addition per day and nothing else. The increment is opaque to
// the compiler and the additions depend on each other, so without
// -ffast-math they can be neither folded nor vectorised.
void BM_DoubleAdditionChain(benchmark::State& state) {
    double increment = 0.0972;
    std::int32_t N = Days;
    for (auto _ : state) {
        benchmark::DoNotOptimize(increment);
        benchmark::DoNotOptimize(N);
        double sum = 0.0;
        for (std::int32_t day = 1; day <= N; ++day)
            sum += increment;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Days);
}
BENCHMARK(BM_DoubleAdditionChain);

} // namespace

BENCHMARK_MAIN();
