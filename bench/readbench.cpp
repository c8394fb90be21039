// The Reading/ benchmarks: files of the size limit that the readers accept
// and that make them work hardest: cubes whose every input is a dash (each
// gives all 256 rows), the same with 32 outputs, cubes spread over many
// words, the shortest cubes, long comment lines, a comment as long as the file, blank lines,
// a directive repeated on every line, output names as long as they come, and
// a data file padded with lines it ignores. Each is parsed from memory and
// opened from disk as the window and quintora-cli open it; a file refused
// is a fault of the benchmark, not a figure.
#include "readbench.h"

#include "functionfile.h"
#include "pla.h"
#include "storage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace quintora;

namespace {

constexpr int kRuns = 7;

struct ReadCase {
    std::string name;
    const char *suffix; // the file's extension, which picks the reader
    std::function<QByteArray()> bytes;
};

// `head`, then `line` as many times as fits within the size limit with `tail` after it.
QByteArray Fill(const QByteArray &head, const QByteArray &line, const QByteArray &tail = ".e\n")
{
    QByteArray text = head;
    const qsizetype lines = (kMaxDataFileSize - head.size() - tail.size()) / line.size();
    text.reserve(kMaxDataFileSize);
    for (qsizetype i = 0; i < lines; ++i)
        text += line;
    return text + tail;
}

// All 256 rows from every cube, each output 1 or a don't care; .p says how many.
QByteArray DashCubes(int outputs)
{
    QByteArray values;
    for (int k = 0; k < outputs; ++k)
        values += k % 2 ? '-' : '1';
    const QByteArray line = "-------- " + values + '\n';
    const QByteArray head = ".i 8\n.o " + QByteArray::number(outputs) + "\n.type fd\n.p ";
    constexpr int kCountRoom = 8; // the count's digits and its line end
    const qsizetype lines = (kMaxDataFileSize - head.size() - kCountRoom - 3) / line.size();
    return Fill(head + QByteArray::number(lines) + '\n', line);
}

QByteArray OutputNames()
{
    QByteArray names;
    for (int k = 0; k < 32; ++k)
        names += " f" + QByteArray::number(k);
    return names;
}

QByteArray LongOutputNames()
{
    const qsizetype each = kMaxDataFileSize / 32 - 8;
    QByteArray ob = ".ob";
    for (int k = 0; k < 32; ++k)
        ob += ' ' + QByteArray(each - 1, char('a' + k % 26)) + QByteArray::number(k);
    return ".i 8\n.o 32\n" + ob + "\n-------- " + QByteArray(32, '1') + "\n.e\n";
}

QByteArray PaddedDataFile()
{
    const QByteArray fields = "[Quintora - QMT file]\r\nNumVar:3\r\nNomVar:abcdefgh\r\nTabla:_,1,1,X,_,_,_,_\r\nCRC:30S\r\n";
    return Fill(fields, "padding that the reader passes over\r\n", "");
}

const std::vector<ReadCase> &Cases()
{
    static const std::vector<ReadCase> cases = {
        {"pla/dash cubes, 1 output", "pla", [] { return DashCubes(1); }},
        {"pla/dash cubes, 32 outputs", "pla", [] { return DashCubes(32); }},
        {"pla/cubes of 9 words", "pla", [] { return Fill(".i 8\n.o 1\n", "- - - - - - - - 1\n"); }},
        {"pla/cubes of 1 input", "pla", [] { return Fill(".i 1\n.o 1\n", "-1\n"); }},
        {"pla/comment lines of 1000", "pla",
         [] { return Fill(".i 8\n.o 1\n-------- 1\n", "# " + QByteArray(997, 'c') + '\n'); }},
        {"pla/one comment of 1 MiB", "pla",
         [] { return Fill(".i 8\n.o 1\n-------- 1\n#", "c", "\n"); }},
        {"pla/blank lines", "pla", [] { return Fill(".i 8\n.o 1\n-------- 1\n", "\n"); }},
        {"pla/.ilb on every line", "pla", [] { return Fill(".i 8\n.o 1\n", ".ilb a b c d e f g h\n"); }},
        {"pla/.ob of 32 on every line", "pla", [] { return Fill(".i 8\n.o 32\n", ".ob" + OutputNames() + '\n'); }},
        {"pla/output names of 32 KiB", "pla", LongOutputNames},
        {"qmt/padded data file", "qmt", PaddedDataFile},
    };
    return cases;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Figures {
    qsizetype bytes = 0;
    int outputs = 0;
    bool accepted = false;
    double parseMs = 0, parseMaxMs = 0, openMs = 0;
};
std::map<std::string, Figures> g_reading;
std::vector<std::string> g_order;

void BM_Reading(benchmark::State &state, const ReadCase *c)
{
    const QByteArray bytes = c->bytes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case.") + QLatin1String(c->suffix));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the case's file");
        return;
    }
    file.close();
    Figures fig;
    fig.bytes = bytes.size();
    std::vector<double> parse, open;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            PlaTable table;
            QElapsedTimer clock;
            clock.start();
            const LoadResult read = ReadFunctionBytes(bytes, &table);
            parse.push_back(double(clock.nsecsElapsed()) / 1e6);
            clock.restart();
            const LoadResult opened = LoadFunctionFile(path, &table);
            open.push_back(double(clock.nsecsElapsed()) / 1e6);
            fig.accepted = read.status == LoadResult::Ok && opened.status == LoadResult::Ok;
            fig.outputs = table.outputCount();
        }
    }
    fig.parseMs = Median(parse);
    fig.parseMaxMs = *std::max_element(parse.begin(), parse.end());
    fig.openMs = Median(open);
    state.counters["parse_ms"] = fig.parseMs;
    g_reading[c->name] = fig;
    g_order.push_back(c->name);
}

int Register()
{
    for (const ReadCase &c : Cases())
        benchmark::RegisterBenchmark(("Reading/" + c.name).c_str(), BM_Reading, &c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return 0;
}

const int registered = Register();

} // namespace

void PrintReadingSummary()
{
    if (g_order.empty())
        return;
    std::printf("\nreading files of the size limit (%lld bytes): ms, median of %d runs; parse from memory, open "
                "from disk\n",
                static_cast<long long>(kMaxDataFileSize), kRuns);
    std::printf("%-30s %8s %4s %9s %9s %9s  %s\n", "file", "bytes", "out", "parse", "parse max", "open", "read");
    for (const std::string &name : g_order) {
        const Figures &f = g_reading[name];
        std::printf("%-30s %8lld %4d %9.2f %9.2f %9.2f  %s\n", name.c_str(), static_cast<long long>(f.bytes),
                    f.outputs, f.parseMs, f.parseMaxMs, f.openMs, f.accepted ? "accepted" : "REFUSED");
    }
}
