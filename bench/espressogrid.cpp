// Random functions of eight variables against Espresso's default heuristic,
// measured side by side in one run: per cell of share of ones × share of
// don't cares, the CPU time of the program's default solve of the sum (trials
// and exact step, both threads), of the exact step alone (quintora-cli solve
// --exact), and of one Espresso process on the same function as a PLA file;
// and how often Espresso's cover has more terms or literals.
//
// A cell's functions: round(dc × 256) rows don't care, then round(ones × the
// rest) rows 1, placed by a shuffle seeded per cell and function.
#include "espressogrid.h"

#include "pla.h"
#include "solver.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace quintora;

namespace {

constexpr int kNumVar = 8;
constexpr int kFunctionsPerCell = 20;
constexpr uint32_t kTrialSeed = 20261213;
const int kOnesPercent[] = {10, 50, 70, 80, 90};
const int kDontCarePercent[] = {0, 20, 40};

struct Cell {
    int ones, dontCares;
    std::string name;
};

struct CellFigures {
    std::vector<double> defaultMs, exactMs, espressoMs, processMs; // CPU per function
    int espressoWorse = 0;  // Espresso's cover has more terms, or as many and more literals
    int espressoBetter = 0; // ... fewer: never expected, since ours are proven
    int unprovenDefault = 0, unprovenExact = 0;
    int espressoMissing = 0;
    int disagree = 0; // the two paths found covers of different cost
};
std::map<std::string, CellFigures> g_cells;
std::vector<std::string> g_cellOrder;

const std::vector<Cell> &Cells()
{
    static const std::vector<Cell> cells = [] {
        std::vector<Cell> all;
        for (int ones : kOnesPercent)
            for (int dc : kDontCarePercent)
                all.push_back({ones, dc, "ones" + std::to_string(ones) + "_dc" + std::to_string(dc)});
        return all;
    }();
    return cells;
}

RowValues RandomFunction(const Cell &cell, int index)
{
    std::vector<int> rows(1 << kNumVar);
    for (int r = 0; r < int(rows.size()); ++r)
        rows[r] = r;
    std::mt19937 gen(uint32_t(cell.ones * 1000003 + cell.dontCares * 1009 + index));
    std::shuffle(rows.begin(), rows.end(), gen);
    const int n = int(rows.size());
    const int dc = (cell.dontCares * n + 50) / 100;
    const int ones = std::max(1, (cell.ones * (n - dc) + 50) / 100);
    RowValues v(n, ValueZero);
    for (int i = 0; i < dc; ++i)
        v[rows[i]] = ValueDontCare;
    for (int i = dc; i < dc + ones; ++i)
        v[rows[i]] = ValueOne;
    return v;
}

double CpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
// Both threads of a solve.
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }

CoverCost CostOf(const SolvedFunction &solved)
{
    int literals = 0;
    for (const SolvedTerm &t : solved.karnaugh)
        literals += int(t.cells.size() - t.cells.count(QLatin1Char('-')));
    return {int(solved.karnaugh.size()), literals};
}

struct EspressoRun {
    bool ok = false;
    double cpuMs = 0;
    CoverCost cost;
};

// A program on the file, its standard output into `outPath`: whether it
// exited 0, its CPU time (user and system) from the kernel's account of the
// child, its start included, and what it printed.
struct Spawned {
    bool ok = false;
    double cpuMs = 0;
    QByteArray output;
};

Spawned Spawn(const QByteArray &program, const QString &plaPath, const QString &outPath)
{
    Spawned run;
    const QByteArray in = QFile::encodeName(plaPath), out = QFile::encodeName(outPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(in.constData()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    QFile file(outPath);
    if (!file.open(QIODevice::ReadOnly))
        return run;
    run.output = file.readAll();
    run.ok = true;
    return run;
}

// Espresso's minimiser timed inside its process (espresso-timer), which
// prints the cover's terms and literals and its CPU milliseconds.
EspressoRun RunEspressoTimed(const QString &plaPath, const QString &outPath)
{
    EspressoRun run;
    const Spawned spawned = Spawn(QByteArrayLiteral(QUINTORA_ESPRESSO_TIMER), plaPath, outPath);
    const QList<QByteArray> words = spawned.output.trimmed().split(' ');
    if (!spawned.ok || words.size() != 3)
        return run;
    run.cost = {words[0].toInt(), words[1].toInt()};
    run.cpuMs = words[2].toDouble(&run.ok);
    return run;
}

// One Espresso process on the file, as a script runs it.
EspressoRun RunEspresso(const QString &plaPath, const QString &outPath)
{
    EspressoRun run;
    const Spawned spawned = Spawn(QByteArrayLiteral(QUINTORA_ESPRESSO), plaPath, outPath);
    if (!spawned.ok)
        return run;
    run.cpuMs = spawned.cpuMs;
    for (const QByteArray &line : spawned.output.split('\n')) {
        if (line.isEmpty() || line.startsWith('.') || line.startsWith('#'))
            continue;
        const QByteArray inputs = line.left(kNumVar);
        ++run.cost.columns;
        run.cost.literals += int(inputs.size() - inputs.count('-'));
    }
    run.ok = true;
    return run;
}

void BM_EspressoGrid(benchmark::State &state, const Cell *cell)
{
    CellFigures fig;
    QTemporaryDir dir;
    const QString plaPath = dir.filePath(QStringLiteral("f.pla")), outPath = dir.filePath(QStringLiteral("out.pla"));
    for (auto _ : state) {
        for (int i = 0; i < kFunctionsPerCell; ++i) {
            const RowValues values = RandomFunction(*cell, i);
            double start = ProcessCpuMs();
            LcgRandom random(kTrialSeed);
            const SolvedFunction byDefault
                = SolveFunction(values, kNumVar, DefaultNomVar(), random, {}, {}, SolveParts::SumOnly);
            fig.defaultMs.push_back(ProcessCpuMs() - start);
            start = ProcessCpuMs();
            const SolvedFunction exact = SolveFunction(values, kNumVar, DefaultNomVar(), random,
                                                       ReproducibleLimits(false), {}, SolveParts::SumOnly);
            fig.exactMs.push_back(ProcessCpuMs() - start);
            fig.unprovenDefault += !byDefault.proven;
            fig.unprovenExact += !exact.proven;
            fig.disagree += CostOf(byDefault) != CostOf(exact);

            QString text;
            for (uint8_t v : values)
                text += QLatin1Char(v == ValueOne ? '1' : v == ValueZero ? '0' : 'X');
            QFile file(plaPath);
            const QByteArray pla = WritePla(kNumVar, DefaultNomVar(), text);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(pla) != pla.size() || !file.flush())
                state.SkipWithError("could not write the PLA file");
            file.close();
            const EspressoRun process = RunEspresso(plaPath, outPath);
            const EspressoRun esp = RunEspressoTimed(plaPath, outPath);
            if (!esp.ok || !process.ok || process.cost != esp.cost) {
                ++fig.espressoMissing;
                continue;
            }
            fig.espressoMs.push_back(esp.cpuMs);
            fig.processMs.push_back(process.cpuMs);
            fig.espressoWorse += CostOf(exact) < esp.cost;
            fig.espressoBetter += esp.cost < CostOf(exact);
        }
    }
    g_cells[cell->name] = fig;
    g_cellOrder.push_back(cell->name);
}

double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

int Register()
{
    for (const Cell &c : Cells())
        benchmark::RegisterBenchmark(("EspressoGrid/" + c.name).c_str(), BM_EspressoGrid, &c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return 0;
}

const int registered = Register();

} // namespace

void PrintEspressoGridSummary()
{
    if (g_cellOrder.empty())
        return;
    std::printf("\nRandom functions of 8 variables, %d a cell: CPU ms per function (median / p90), the default "
                "solve of the sum (both threads) and the exact step alone, against Espresso's default run: reading "
                "and minimising (the ratios' figure), and its whole process\n",
                kFunctionsPerCell);
    std::printf("%-14s %15s %15s %15s %15s %8s %8s %9s %9s %7s\n", "cell", "default", "exact", "espresso",
                "esp. process", "def/esp", "ex/esp", "esp worse", "unproven", "differ");
    for (const std::string &name : g_cellOrder) {
        const CellFigures &f = g_cells[name];
        const double esp = Quantile(f.espressoMs, 0.5);
        auto pair = [](const std::vector<double> &v) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f / %.2f", Quantile(v, 0.5), Quantile(v, 0.9));
            return std::string(buf);
        };
        char worse[16], unproven[16];
        std::snprintf(worse, sizeof worse, "%d/%zu", f.espressoWorse, f.espressoMs.size());
        std::snprintf(unproven, sizeof unproven, "%d+%d", f.unprovenDefault, f.unprovenExact);
        std::printf("%-14s %15s %15s %15s %15s %8.2f %8.2f %9s %9s %7d%s\n", name.c_str(), pair(f.defaultMs).c_str(),
                    pair(f.exactMs).c_str(), pair(f.espressoMs).c_str(), pair(f.processMs).c_str(),
                    esp > 0 ? Quantile(f.defaultMs, 0.5) / esp : 0,
                    esp > 0 ? Quantile(f.exactMs, 0.5) / esp : 0, worse, unproven, f.disagree,
                    f.espressoBetter ? "  ESPRESSO BETTER" : f.espressoMissing ? "  (Espresso missing or inconsistent)" : "");
    }
    std::printf("esp worse: functions where Espresso's cover has more terms, or as many and more literals; "
                "unproven: default + exact; differ: the two paths' covers differ in cost\n");
}
