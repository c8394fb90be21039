// The MultiOutput/ benchmarks: decoders, adders, comparators, multipliers,
// seven-segment drivers with don't cares, encoders and random tables, each
// written here. Each file is solved per output (sum and product, as
// quintora-cli solves it) and together (the shared cover), and Espresso
// (scripts/espresso.sh, built beside the benchmark) minimises the same PLA
// file: its cube count is the number of shared terms it needs.
#include "multibench.h"

#include "multioutput.h"
#include "pipeline.h"
#include "pla.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>

using namespace quintora;

namespace {

// Each benchmark times each solver this many times per iteration, and Median keeps the middle
// value; with 3 runs that is the second-fastest.
constexpr int kRuns = 3;
// Seeds the LcgRandom handed to SolveEach, and, with an offset, each random table, so every run
// solves the same functions the same way.
constexpr uint32_t kSeed = 20261212;

// One function file, given by a callback instead of a stored table: `value(row, k)` is queried for
// rows 0 to 2^inputs − 1 and outputs 0 to outputs − 1.
struct MultiFile {
    std::string name;
    int inputs = 0;
    int outputs = 0;
    // Output k's value on a row: 0, 1, or a don't care.
    std::function<uint8_t(int row, int k)> value;
};

// Input 0 is the row's most significant bit. For example, with inputs 4 and row 0b1011, Bits(row,
// 0, 2, 4) is (11 >> 2) & 3 = 2, and Bits(row, 2, 2, 4) is 11 & 3 = 3.
int Bits(int row, int from, int count, int inputs) // `count` inputs from input `from`, as a number
{
    return (row >> (inputs - from - count)) & ((1 << count) - 1);
}

uint8_t Bit(int x, int k) { return uint8_t((x >> k) & 1); }

// Indexed by the row's four-bit value; output `out` of a segment file reads bit 6 − out, so output
// 0 takes the high bit.
const uint8_t kSegments[16] = {0x7E, 0x30, 0x6D, 0x79, 0x33, 0x5B, 0x5F, 0x70,
                               0x7F, 0x7B, 0x77, 0x1F, 0x4E, 0x3D, 0x4F, 0x47}; // a..g, a the high bit

// The order of the list is the order of registration, and so the order of the summary's rows.
std::vector<MultiFile> MultiFiles()
{
    std::vector<MultiFile> files;
    for (int n : {2, 3})
        files.push_back({"decoder" + std::to_string(n) + "to" + std::to_string(1 << n), n, 1 << n,
                         [](int row, int k) { return uint8_t(row == k); }});
    // Output 0 is bit k of the sum, the carry, and output k is bit 0. For k = 2 and row 0b1011, a
    // = 2 and b = 3, so the sum is 5 = 101 and the outputs are 1, 0, 1.
    for (int k : {1, 2, 3, 4})
        files.push_back({"adder" + std::to_string(k) + "bit", 2 * k, k + 1, [k](int row, int out) {
                             const int sum = Bits(row, 0, k, 2 * k) + Bits(row, k, k, 2 * k);
                             return Bit(sum, k - out); // carry first
                         }});
    // Unlike the adders above, output 0 here is the sum bit, Bit(sum, 0), and output 1 is the
    // carry.
    files.push_back({"full_adder", 3, 2, [](int row, int out) {
                         const int sum = Bit(row, 2) + Bit(row, 1) + Bit(row, 0);
                         return Bit(sum, out);
                     }});
    // Outputs are a < b, a == b and a > b in that order, so exactly one of the three is 1 on every
    // row.
    for (int k : {2, 3, 4})
        files.push_back({"comparator" + std::to_string(k) + "bit", 2 * k, 3, [k](int row, int out) {
                             const int a = Bits(row, 0, k, 2 * k), b = Bits(row, k, k, 2 * k);
                             return uint8_t(out == 0 ? a < b : out == 1 ? a == b : a > b);
                         }});
    // A k by k product fits in 2k bits, and output 0 is the top one. For k = 2 and a = b = 3, 9 =
    // 1001 gives the outputs 1, 0, 0, 1.
    for (int k : {2, 3, 4})
        files.push_back({"multiplier" + std::to_string(k) + "x" + std::to_string(k), 2 * k, 2 * k, [k](int row, int out) {
                             return Bit(Bits(row, 0, k, 2 * k) * Bits(row, k, k, 2 * k), 2 * k - 1 - out);
                         }});
    // Rows 10 to 15 are don't cares on all seven outputs, while the hex file below defines them.
    files.push_back({"seven_segment_bcd", 4, 7, [](int row, int out) {
                         return row > 9 ? uint8_t(ValueDontCare) : Bit(kSegments[row], 6 - out);
                     }});
    files.push_back({"seven_segment_hex", 4, 7, [](int row, int out) { return Bit(kSegments[row], 6 - out); }});
    // row + 3 stays within four bits for the defined rows 0 to 9 (9 + 3 = 12), and output 0 is the
    // high bit.
    files.push_back({"bcd_to_excess3", 4, 4, [](int row, int out) {
                         return row > 9 ? uint8_t(ValueDontCare) : Bit(row + 3, 3 - out);
                     }});
    files.push_back({"binary_to_gray4", 4, 4, [](int row, int out) { return Bit(row ^ (row >> 1), 3 - out); }});
    files.push_back({"gray_to_binary4", 4, 4, [](int row, int out) {
                         int b = 0;
                         // XORing every right shift of the Gray code gives the binary value. For
                         // 1101: 1101 ^ 0110 ^ 0011 ^ 0001 = 1001.
                         for (int g = row; g; g >>= 1)
                             b ^= g;
                         return Bit(b, 3 - out);
                     }});
    files.push_back({"priority_encoder8", 8, 4, [](int row, int out) {
                         // On the all-zero row only output 3, the valid flag, is defined (0); the
                         // three index bits are don't cares there.
                         if (row == 0)
                             return uint8_t(out == 3 ? 0 : ValueDontCare);
                         // The zero row has already returned, and __builtin_clz of zero is
                         // undefined. For row 22 = 0b00010110, clz gives 27, so top is 4 and
                         // outputs 0 to 2 are 1, 0, 0.
                         const int top = 31 - __builtin_clz(unsigned(row));
                         return out == 3 ? uint8_t(1) : Bit(top, 2 - out);
                     }});
    // A count of 0 to 8 needs four bits, and output 0 is the bit worth 8.
    files.push_back({"popcount8", 8, 4, [](int row, int out) { return Bit(__builtin_popcount(unsigned(row)), 3 - out); }});
    files.push_back({"alu2bit", 6, 3, [](int row, int out) { // op, a, b: and, or, xor, add
                         // The two high input bits pick the operation. The add can reach 3 + 3 =
                         // 6, which still fits in the three outputs.
                         const int op = Bits(row, 0, 2, 6), a = Bits(row, 2, 2, 6), b = Bits(row, 4, 2, 6);
                         const int r = op == 0 ? a & b : op == 1 ? a | b : op == 2 ? a ^ b : a + b;
                         return Bit(r, 2 - out);
                     }});
    // Each tuple is inputs, outputs, percent of ones, and percent of don't cares. The seed differs
    // for each of the six tuples.
    for (auto [inputs, outputs, ones, dc] : {std::tuple{6, 4, 50, 0}, std::tuple{8, 8, 30, 0}, std::tuple{8, 8, 50, 0},
                                            std::tuple{8, 8, 70, 0}, std::tuple{8, 8, 50, 20}, std::tuple{8, 8, 80, 20}}) {
        // The table sits behind a shared_ptr so that the copyable std::function keeps it alive
        // after this loop. The layout is output-major: cell (k, row) sits at (k << inputs) + row.
        auto table = std::make_shared<std::vector<uint8_t>>(size_t(outputs) << inputs);
        std::mt19937 gen(kSeed + inputs * 1000 + ones * 10 + dc);
        for (uint8_t &v : *table) {
            // A cell becomes a don't care with probability dc%. Only otherwise is a second draw
            // made, so `ones` is the share of cared-for cells. With dc 20 and ones 50, about 40%
            // of all cells are 1.
            const int x = int(gen() % 100);
            v = x < dc ? uint8_t(ValueDontCare) : uint8_t(int(gen() % 100) < ones);
        }
        files.push_back({"random" + std::to_string(inputs) + "x" + std::to_string(outputs) + "_ones" + std::to_string(ones)
                             + "_dc" + std::to_string(dc),
                         inputs, outputs, [table, inputs](int row, int k) { return (*table)[(size_t(k) << inputs) + row]; }});
    }
    return files;
}

// Each output becomes one string with one character per row, in row order. Any value that is
// neither one nor zero is written as X.
PlaTable TableOf(const MultiFile &f)
{
    PlaTable t;
    t.inputs = f.inputs;
    t.names = DefaultNomVar();
    t.outputNames = MadeUpOutputNames(f.outputs, t.names, f.inputs);
    for (int k = 0; k < f.outputs; ++k) {
        QString v;
        for (int r = 0; r < (1 << f.inputs); ++r) {
            const uint8_t x = f.value(r, k);
            v += x == ValueOne ? QLatin1Char('1') : x == ValueZero ? QLatin1Char('0') : QLatin1Char('X');
        }
        t.values << v;
    }
    return t;
}

// A value of −1 in the Espresso fields means Espresso gave no figure; the summary then prints no
// verdict for the file.
struct Figures {
    int inputs = 0, outputs = 0;
    double perOutputMs = 0, sharedMs = 0, espressoMs = -1;
    int terms = 0, literals = 0, espressoTerms = -1, espressoLiterals = -1;
    bool proven = false;
    int verified = -1; // Espresso's -Dverify of the shared cover against the file: 1 equal, 0 not
};
// Filled by BM_MultiOutput and read by PrintMultiOutputSummary. g_order keeps the run order, which
// the map's sorted keys would lose.
std::map<std::string, Figures> g_multi;
std::vector<std::string> g_order;

// Takes its argument by value and sorts that copy. With an even count it takes the upper middle
// value. Both callers pass at least kRuns values.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Espresso's cover of the file: its cube count and literals, and its time;
// and whether Espresso reads our shared cover, written as quintora-cli export
// --minimal writes it, as the same functions.
void RunEspresso(const QByteArray &pla, const QByteArray &cover, Figures &fig)
{
    const QString espresso = QStringLiteral(QUINTORA_ESPRESSO);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.pla"));
    QFile file(path);
    // If the program is missing or the file cannot be written, fig keeps its −1 fields.
    if (!QFile::exists(espresso) || !file.open(QIODevice::WriteOnly) || file.write(pla) != pla.size())
        return;
    file.close();
    std::vector<double> times;
    // The timing is wall-clock time and includes process start-up. The counts are re-parsed on
    // each run, and the last run's counts are kept.
    for (int run = 0; run < kRuns; ++run) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(espresso, {path});
        // A run that times out after 60 s or exits nonzero ends the comparison here, before the
        // time and the verification are set.
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return;
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        int cubes = 0, literals = 0;
        // Lines starting with '.' are directives and lines starting with '#' are comments; every
        // other nonempty line is a cube. Literals are the non-dash characters among its first
        // `inputs` characters: "1-0- 10" with 4 inputs gives 2.
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            if (line.isEmpty() || line.startsWith('.') || line.startsWith('#'))
                continue;
            ++cubes;
            const QByteArray in = line.left(fig.inputs);
            literals += int(in.size() - in.count('-'));
        }
        fig.espressoTerms = cubes;
        fig.espressoLiterals = literals;
    }
    fig.espressoMs = Median(times);
    const QString coverPath = dir.filePath(QStringLiteral("cover.pla"));
    QFile coverFile(coverPath);
    if (!coverFile.open(QIODevice::WriteOnly) || coverFile.write(cover) != cover.size())
        return;
    coverFile.close();
    QProcess verify;
    // The shared cover goes in a second file, and exit code 0 counts as equal. If the check does
    // not finish within 60 s, verified stays −1.
    verify.start(espresso, {QStringLiteral("-Dverify"), path, coverPath});
    if (verify.waitForFinished(60000))
        fig.verified = verify.exitStatus() == QProcess::NormalExit && verify.exitCode() == 0 ? 1 : 0;
}

void BM_MultiOutput(benchmark::State &state, const MultiFile *f)
{
    const PlaTable t = TableOf(*f);
    std::vector<RowValues> outputs;
    // Turns the table's strings back into per-output row values, one per character, so that the
    // solvers see exactly what gets written to the PLA file.
    for (const QString &v : t.values) {
        RowValues values;
        for (QChar c : v)
            values.push_back(RowValueOfText(QString(c)));
        outputs.push_back(values);
    }
    Figures fig;
    fig.inputs = f->inputs;
    fig.outputs = f->outputs;
    std::vector<double> alone, together;
    QList<PlaCubeOut> cubes;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer clock;
            clock.start();
            // Each SolveEach call gets a factory whose generators are all seeded with kSeed.
            // DoNotOptimize keeps the unused result from being optimised away.
            benchmark::DoNotOptimize(
                SolveEach(outputs, f->inputs, t.names, [] { return std::make_unique<LcgRandom>(kSeed); }));
            alone.push_back(double(clock.nsecsElapsed()) / 1e6);
            clock.restart();
            const SharedCover shared = SolveSharedCover(outputs, f->inputs, t.names);
            together.push_back(double(clock.nsecsElapsed()) / 1e6);
            fig.terms = int(shared.terms.size());
            // Cleared on each run, so only the last run's cover is exported and checked.
            cubes.clear();
            for (const SharedTerm &term : shared.terms)
                cubes.append({term.pattern, term.outputs});
            fig.literals = shared.literals;
            fig.proven = shared.proven;
        }
    }
    fig.perOutputMs = Median(alone);
    fig.sharedMs = Median(together);
    // Runs once, outside the timed loop: Espresso minimises the file written from t and then
    // checks the shared cover against it.
    RunEspresso(WritePlaTable(t), WritePlaCover(t.inputs, t.names, t.outputNames, cubes), fig);
    state.counters["terms"] = fig.terms;
    state.counters["espresso_terms"] = fig.espressoTerms;
    g_multi[f->name] = fig;
    g_order.push_back(f->name);
}

int Register()
{
    // Static, so the pointers handed to RegisterBenchmark stay valid after Register returns.
    static const std::vector<MultiFile> files = MultiFiles();
    for (const MultiFile &f : files)
        benchmark::RegisterBenchmark(("MultiOutput/" + f.name).c_str(), BM_MultiOutput, &f)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return 0;
}

// Initialising this constant runs Register before main, so the benchmarks exist when the library
// lists them.
const int registered = Register();

} // namespace

void PrintMultiOutputSummary()
{
    // Nothing is printed when no MultiOutput benchmark ran, for example when a filter excluded
    // them.
    if (g_multi.empty())
        return;
    std::printf("\nseveral outputs (ms, median of %d runs): each output alone (sum and product), all together (the "
                "shared cover), against Espresso's default run on the same PLA file\n",
                kRuns);
    std::printf("%-28s %3s %3s | %9s %9s %9s | %5s %5s %6s | %5s %5s %9s | %-13s %s\n", "file", "in", "out", "alone",
                "shared", "total", "terms", "lits", "proven", "esp.t", "esp.l", "esp. ms", "vs Espresso", "verified");
    int worse = 0, compared = 0;
    for (const std::string &name : g_order) {
        const Figures &f = g_multi[name];
        std::string verdict = "-";
        if (f.espressoTerms >= 0) {
            ++compared;
            // Terms decide first and literals break ties. For example, 7 terms and 20 literals
            // against Espresso's 7 and 22 gives "fewer"; more terms gives "MORE TERMS" whatever
            // the literals.
            const bool better = f.terms < f.espressoTerms || (f.terms == f.espressoTerms && f.literals < f.espressoLiterals);
            const bool same = f.terms == f.espressoTerms && f.literals == f.espressoLiterals;
            verdict = better ? "fewer" : same ? "same" : f.terms > f.espressoTerms ? "MORE TERMS" : "more literals";
            worse += f.terms > f.espressoTerms;
        }
        std::printf("%-28s %3d %3d | %9.2f %9.2f %9.2f | %5d %5d %6s | %5d %5d %9.2f | %-13s %s\n", name.c_str(),
                    f.inputs, f.outputs, f.perOutputMs, f.sharedMs, f.perOutputMs + f.sharedMs, f.terms, f.literals,
                    f.proven ? "yes" : "no", f.espressoTerms, f.espressoLiterals, f.espressoMs, verdict.c_str(),
                    f.verified < 0 ? "-" : f.verified ? "yes" : "NO");
    }
    int unverified = 0;
    for (const auto &[name, f] : g_multi)
        unverified += f.verified == 0;
    std::printf("files with more shared terms than Espresso: %d of %d compared; shared covers Espresso does not "
                "read as the file's functions: %d\n",
                worse, compared, unverified);
}
