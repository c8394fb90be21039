// Arithmetic functions of eight inputs, as logic courses set them, whose
// minimal products give the exact step its hardest tables:
// - residues: x mod m == k, x the inputs read as a binary number (every code
//   used), or as two BCD digits (the 156 codes that are no BCD number don't
//   care), for m = 3, 5, 7, 9, 11 and every k;
// - weighted sums of the inputs equal to, or at least, a target, for several
//   weight vectors; with don't cares, the inputs are two BCD digits and the
//   codes that are not are don't cares.
// Each is solved whole (sum and product) as the window solves it; the table
// gives the time and whether both forms were proven.
#include "arithmetic.h"

#include "solver.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>

using namespace quintora;

namespace {

constexpr int kNumVar = 8;
constexpr uint32_t kSeed = 20261213;

// The number the inputs give as two BCD digits, or -1 for a code that is none.
int BcdValue(int row)
{
    const int high = row >> 4, low = row & 15;
    return high > 9 || low > 9 ? -1 : high * 10 + low;
}

RowValues Tabulate(bool bcd, const std::function<bool(int)> &one)
{
    RowValues v(1 << kNumVar, ValueZero);
    for (int row = 0; row < int(v.size()); ++row) {
        const int x = bcd ? BcdValue(row) : row;
        v[row] = x < 0 ? ValueDontCare : one(x) ? ValueOne : ValueZero;
    }
    return v;
}

// The weighted sum of the inputs' bits, the first input the highest bit.
int WeightedSum(int row, const std::array<int, kNumVar> &w)
{
    int sum = 0;
    for (int i = 0; i < kNumVar; ++i)
        if (row >> (kNumVar - 1 - i) & 1)
            sum += w[i];
    return sum;
}

std::vector<ArithmeticFunction> Build()
{
    std::vector<ArithmeticFunction> all;
    for (bool bcd : {false, true})
        for (int m : {3, 5, 7, 9, 11})
            for (int k = 0; k < m; ++k)
                all.push_back({std::string(bcd ? "bcd" : "bin") + "_mod" + std::to_string(m) + "_is" + std::to_string(k),
                               Tabulate(bcd, [m, k](int x) { return x % m == k; })});
    struct Weights {
        const char *name;
        std::array<int, kNumVar> w;
    };
    const Weights weights[] = {
        {"w12345678", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"w11223344", {1, 1, 2, 2, 3, 3, 4, 4}},
        {"w35711131719", {3, 5, 7, 11, 13, 17, 19, 23}},
    };
    for (bool bcd : {false, true})
        for (const Weights &ws : weights) {
            const int total = WeightedSum((1 << kNumVar) - 1, ws.w);
            for (int part : {3, 4, 5}) { // targets at 3/8, 4/8 and 5/8 of the total
                const int target = total * part / 8;
                const std::string base = std::string(bcd ? "bcd" : "bin") + "_" + ws.name + "_";
                // On BCD codes the row's bits are still the inputs: the sum weighs bits, not digits.
                all.push_back({base + "eq" + std::to_string(target), Tabulate(bcd, [&](int) { return false; })});
                all.push_back({base + "ge" + std::to_string(target), Tabulate(bcd, [&](int) { return false; })});
                RowValues &eq = all[all.size() - 2].values, &ge = all.back().values;
                for (int row = 0; row < (1 << kNumVar); ++row) {
                    if (eq[row] == ValueDontCare)
                        continue;
                    const int sum = WeightedSum(row, ws.w);
                    eq[row] = sum == target ? ValueOne : ValueZero;
                    ge[row] = sum >= target ? ValueOne : ValueZero;
                }
            }
        }
    // A function with no 1 has no minimal sum to time.
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const ArithmeticFunction &f) {
                                 return std::find(f.values.begin(), f.values.end(), ValueOne) == f.values.end();
                             }),
              all.end());
    return all;
}

struct Figures {
    double ms = 0;
    bool sumProven = false, productProven = false;
    int sumTerms = 0, productTerms = 0;
    int sumLiterals = 0, productLiterals = 0;
};
std::map<std::string, Figures> g_figures;
std::vector<std::string> g_order;

void BM_Arithmetic(benchmark::State &state, const ArithmeticFunction *f)
{
    Figures fig;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        LcgRandom random(kSeed);
        const SolvedFunction solved = SolveFunction(f->values, kNumVar, DefaultNomVar(), random);
        fig.ms = double(clock.nsecsElapsed()) / 1e6;
        fig.sumProven = solved.proven;
        fig.productProven = solved.productProven;
        fig.sumTerms = int(solved.karnaugh.size());
        fig.productTerms = int(solved.sums.size());
        fig.sumLiterals = LiteralCount(solved.karnaugh);
        fig.productLiterals = LiteralCount(solved.sums);
    }
    state.counters["product_proven"] = fig.productProven;
    g_figures[f->name] = fig;
    g_order.push_back(f->name);
}

int Register()
{
    for (const ArithmeticFunction &f : ArithmeticFunctions())
        benchmark::RegisterBenchmark(("Arithmetic/" + f.name).c_str(), BM_Arithmetic, &f)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return 0;
}

const int registered = Register();

} // namespace

const std::vector<ArithmeticFunction> &ArithmeticFunctions()
{
    static const std::vector<ArithmeticFunction> all = Build();
    return all;
}

void PrintArithmeticSummary()
{
    if (g_order.empty())
        return;
    std::vector<double> times;
    int unprovenSums = 0, unprovenProducts = 0, over = 0;
    std::printf("\nArithmetic functions: whole solve (sum and product), wall ms, terms/literals; only "
                "those over 250 ms or unproven are listed\n");
    std::printf("%-28s %10s %8s %8s %8s\n", "function", "ms", "sum", "prod", "proven");
    for (const std::string &name : g_order) {
        const Figures &f = g_figures[name];
        times.push_back(f.ms);
        unprovenSums += !f.sumProven;
        unprovenProducts += !f.productProven;
        over += f.ms > 250;
        if (f.ms > 250 || !f.sumProven || !f.productProven)
            std::printf("%-28s %10.1f %4d/%-3d %4d/%-3d %4s/%-3s\n", name.c_str(), f.ms, f.sumTerms, f.sumLiterals,
                        f.productTerms, f.productLiterals, f.sumProven ? "yes" : "no", f.productProven ? "yes" : "no");
    }
    std::sort(times.begin(), times.end());
    std::printf("%zu functions: median %.1f ms, p90 %.1f, max %.1f; over 250 ms: %d; unproven sums %d, "
                "unproven products %d\n",
                times.size(), times[times.size() / 2], times[times.size() * 9 / 10], times.back(), over, unprovenSums,
                unprovenProducts);
}
