// quintora-cli: solves data files and PLA files from the command line, with
// the same reading, validation and solution lists as the window.
#include "excerpt.h"
#include "fileio.h"
#include "fonts.h"
#include "functionfile.h"
#include "io.h"
#include "memory.h"
#include "model.h"
#include "multioutput.h"
#include "options.h"
#include "pipeline.h"
#include "render.h"
#include "reportpage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <memory>

using namespace quintora;

namespace {

// The usage text written by --help; the exit statuses it lists are the ones Run and its helpers
// return, with 1 coming only from a function, or every output, without a 1.
const char *const kHelp =
    "Uso: quintora-cli solve FICHERO [--exact] [--seed N] [--format tree|json] [--output SALIDA]\n"
    "     quintora-cli report FICHERO SALIDA.pdf [--exact] [--seed N] [--output SALIDA]\n"
    "     quintora-cli export FICHERO SALIDA.pla|SALIDA.qmt [--minimal] [--exact] [--seed N]\n"
    "            [--output SALIDA]\n"
    "     quintora-cli --help | --version\n"
    "\n"
    "Simplifica la función guardada en un fichero de datos QMT o PLA (por su extensión;\n"
    "sin extensión, PLA si empieza por .i) e imprime el árbol de soluciones:\n"
    "\"S.O.P. MinTerm\" (suma canónica de mintérminos), \"P.O.S. MaxTerm\" (producto canónico\n"
    "de maxtérminos), \"Karnaugh\" (suma mínima de productos) y \"Karnaugh P.O.S.\" (producto\n"
    "mínimo de sumas). Un PLA de varias salidas se resuelve salida por salida y además\n"
    "todas juntas (\"Karnaugh multisalida\": los menos productos distintos, cada uno con\n"
    "las salidas a las que alimenta).\n"
    "Con report escribe además el informe de soluciones, una página A4, en SALIDA.pdf.\n"
    "Con export escribe la función en SALIDA.pla (.type fd: unos e indiferencias) o en\n"
    "SALIDA.qmt, o con --minimal su suma mínima (.type f; con varias salidas, la\n"
    "cobertura compartida).\n"
    "\n"
    "  --seed N         siembra el generador aleatorio una sola vez con N (0 a 4294967295),\n"
    "                   para obtener siempre el mismo resultado; sin ella se siembra con el reloj.\n"
    "  --exact          solo la búsqueda exacta, sin los ensayos aleatorios: la cobertura\n"
    "                   mínima probada, siempre la misma y sin semilla (para guiones y lotes).\n"
    "  --format json    imprime un objeto JSON en lugar del árbol.\n"
    "  --output SALIDA  toma una sola salida de un PLA, por su nombre o su número (desde 1).\n"
    "  --help           muestra esta ayuda.\n"
    "  --version        muestra la versión.\n"
    "  -                como FICHERO, la entrada estándar; como salida, la salida estándar.\n"
    "  --               lo que sigue son ficheros, aunque empiece por -.\n"
    "\n"
    "Estado de salida: 0 resuelto; 1 la función no tiene ningún 1; 2 fichero no válido,\n"
    "ilegible, salida que no se pudo escribir u orden incorrecta.\n";

// How a path appears in messages: "-" is named as standard input, and any other path is shown with
// the platform's separators.
QString Shown(const QString &path) { return path == QLatin1String("-") ? QStringLiteral("la entrada est\u00e1ndar") : QDir::toNativeSeparators(path); }

// Every function the input holds, or the exit status and message of a refusal.
std::optional<PlaTable> Load(const Options &o)
{
    PlaTable table;
    LoadResult loaded;
    // Both sources end in one LoadResult: a failed read of standard input, capped at
    // kMaxDataFileSize, becomes a ReadError carrying its reason, so the checks below serve either
    // source.
    if (o.path == QLatin1String("-")) {
        QString why;
        const std::optional<QByteArray> bytes = ReadStandardInput(kMaxDataFileSize, &why);
        loaded = bytes ? ReadFunctionBytes(*bytes, &table) : LoadResult{LoadResult::ReadError, why, {}};
    } else {
        loaded = LoadFunctionFile(o.path, &table);
    }
    // Only a read failure is prefixed with the file's name; the other refusals arrive with their
    // whole message already in errorText.
    if (loaded.status == LoadResult::ReadError) {
        PrintLine(stderr, QStringLiteral("No se puede leer \u00ab%1\u00bb: %2").arg(Shown(o.path), loaded.errorText));
        return std::nullopt;
    }
    if (loaded.status != LoadResult::Ok) {
        PrintLine(stderr, loaded.errorText);
        return std::nullopt;
    }
    // Without --output every output is kept, and Run then chooses by their count.
    if (o.output.isEmpty())
        return table;
    // --output by name first, then by number from 1.
    int k = int(table.outputNames.indexOf(o.output));
    bool number = false;
    // The name is tried first, so an output literally called "2" is taken by name; otherwise, with
    // outputs f, g and h, "2" gives k = 1 (g), while "0", "4" or "x" leave k at -1 and are
    // refused.
    if (k < 0 && o.output.toInt(&number) >= 1 && number && o.output.toInt() <= table.outputCount())
        k = o.output.toInt() - 1;
    if (k < 0) {
        PrintLine(stderr, QStringLiteral("No hay ninguna salida \u00ab%1\u00bb; el fichero tiene: %2")
                              .arg(Excerpt(o.output),
                                   Excerpt(table.outputNames.join(QStringLiteral(", ")), kListExcerptLength)));
        return std::nullopt;
    }
    // A table of the chosen output alone, with every input kept, so Run sends it to SolveOne or
    // exports it as a single function.
    return PlaTable{table.inputs, table.names, {table.outputNames[k]}, {table.values[k]}};
}

RowValues ValuesOf(const QString &chars)
{
    RowValues values;
    values.reserve(chars.size());
    for (QChar v : chars)
        values.push_back(RowValueOfText(QString(v)));
    return values;
}

bool HasOne(const RowValues &values) { return std::find(values.begin(), values.end(), ValueOne) != values.end(); }

// A seeded run, or one without trials, must print the same whatever the
// machine's load: its exact step is bounded by search nodes rather than by
// the clock.
ExactLimits LimitsOf(const Options &o)
{
    if (o.exact || o.seed)
        return ReproducibleLimits(!o.exact);
    return ExactLimits{};
}

std::unique_ptr<RandomSource> RandomOf(const Options &o)
{
    // Without --seed, --exact still gets a generator seeded with 1, so any draws it makes repeat
    // from run to run.
    if (o.seed || o.exact) // --exact draws only if its search fails outright
        return std::make_unique<LcgRandom>(o.seed.value_or(1));
    return std::make_unique<ClockRandom>();
}

// Standard output goes through WriteOutput, which reports its own failure; a file is written whole
// and its failure is reported here, so both give 0 or 2.
int WriteTo(const QString &out, const QByteArray &bytes)
{
    if (out == QLatin1String("-"))
        return WriteOutput(bytes);
    QString error;
    if (WriteWholeFile(out, bytes, &error))
        return 0;
    PrintLine(stderr, SaveFailedMessage(out, error));
    return 2;
}

const QString kNoOne = QStringLiteral("No hay ning\u00fan 1 y la soluci\u00f3n ser\u00eda 0.");

// Prints the reason and gives 2, the status of every refusal, so callers can return it directly.
int Refuse(const QString &why)
{
    PrintLine(stderr, why);
    return 2;
}

// export: the format by the output's extension, standard output as PLA.
int Export(const Options &o, const PlaTable &t)
{
    // Lowercased, so OUT.PLA or out.Qmt are accepted too; "-" has no suffix, so toQmt stays false
    // and standard output takes the PLA writers.
    const QString suffix = QFileInfo(o.out).suffix().toLower();
    const bool toQmt = suffix == QLatin1String("qmt");
    if (o.out != QLatin1String("-") && suffix != QLatin1String("pla") && !toQmt)
        return Refuse(QStringLiteral("No se escribe \u00ab%1\u00bb: se escriben ficheros .pla y .qmt").arg(Shown(o.out)));
    // The first case that applies chooses the message: --minimal, then several outputs, then fewer
    // than kMinVars inputs.
    if (toQmt && (o.minimal || t.outputCount() > 1 || t.inputs < kMinVars))
        return Refuse(o.minimal ? QStringLiteral("--minimal se escribe solo como PLA")
                                : t.outputCount() > 1
                                      ? QStringLiteral("Un fichero QMT guarda una sola funci\u00f3n: elija una salida con --output")
                                      : QStringLiteral("Un fichero QMT guarda funciones de 3 a 8 variables"));
    if (!o.minimal) {
        if (!toQmt)
            return WriteTo(o.out, WritePlaTable(t));
        // QMT: one cell per row, converted with TruthValueText, plus a date taken from the system
        // locale and the current time.
        QStringList cells;
        for (QChar v : t.values[0])
            cells << TruthValueText(QString(v));
        const QString date = SaveDateText(QLocale::system(), QDateTime::currentDateTime());
        return WriteTo(o.out, EncodeDataFile(ComposeDataFile(t.inputs, t.names, cells, date)));
    }
    std::vector<RowValues> outputs;
    for (const QString &v : t.values)
        outputs.push_back(ValuesOf(v));
    // Several outputs are minimised together: each shared term becomes a cube with its input
    // pattern and its outputs string, and no random source is used.
    if (outputs.size() > 1) {
        QList<PlaCubeOut> cubes;
        for (const SharedTerm &term : SolveSharedCover(outputs, t.inputs, t.names, LimitsOf(o)).terms)
            cubes.append({term.pattern, term.outputs});
        return WriteTo(o.out, WritePlaCover(t.inputs, t.names, t.outputNames, cubes));
    }
    // As before several outputs were read: no minimal sum to write, status 1.
    if (!HasOne(outputs[0])) {
        PrintLine(stderr, kNoOne);
        return 1;
    }
    const std::unique_ptr<RandomSource> random = RandomOf(o);
    // SumOnly asks for the minimal sum alone, the only part written; each Karnaugh term's cells
    // string then becomes one PLA cube.
    const SolvedFunction solved = SolveFunction(outputs[0], t.inputs, t.names, *random, LimitsOf(o), {}, SolveParts::SumOnly);
    QStringList patterns;
    for (const SolvedTerm &term : solved.karnaugh)
        patterns << term.cells;
    return WriteTo(o.out, WritePlaSum(t.inputs, t.names, patterns));
}

int SolveOne(const Options &o, const PlaTable &t)
{
    const RowValues values = ValuesOf(t.values[0]);
    const bool noOne = !HasOne(values);
    // A function without a 1 has nothing to report or draw as a tree; its
    // JSON still says so, with an empty sum.
    if (noOne && !o.json) {
        PrintLine(stderr, kNoOne);
        return 1;
    }
    const std::unique_ptr<RandomSource> random = RandomOf(o);
    const SolvedFunction solved = SolveFunction(values, t.inputs, t.names, *random, LimitsOf(o));
    // A report writes its page first; when the page went to standard output nothing else is
    // printed, otherwise the tree follows on standard output.
    if (o.command == QLatin1String("report")) {
        if (o.out == QLatin1String("-")) { // the page alone on standard output
            const QByteArray pdf = ReportPdf(BuildReportContent(solved));
            // An empty byte array from ReportPdf means the page could not be composed.
            return pdf.isEmpty() ? Refuse(QStringLiteral("No se pudo componer la p\u00e1gina del informe")) : WriteOutput(pdf);
        }
        QString error;
        if (!WriteReportPdf(o.out, BuildReportContent(solved), &error))
            return Refuse(error);
    }
    const int status = WriteOutput(o.json ? JsonText(solved) : TreeText(solved).toUtf8());
    // A failed write's status wins; otherwise 1 for the JSON of a function without a 1, the only
    // way such a function gets here, and 0 for the rest.
    return status ? status : noOne ? 1 : 0;
}

int SolveSeveral(const Options &o, const PlaTable &t)
{
    // The report is of one function, so a multi-output table is refused before any solving.
    if (o.command == QLatin1String("report"))
        return Refuse(QStringLiteral("El informe es de una funci\u00f3n: elija una salida con --output"));
    std::vector<RowValues> outputs;
    bool anyOne = false;
    for (const QString &values : t.values) {
        outputs.push_back(ValuesOf(values));
        anyOne = anyOne || HasOne(outputs.back());
    }
    // Each output from the same seed: the same result as a file of that output alone.
    const std::vector<SolvedFunction> each = SolveEach(outputs, t.inputs, t.names, [&o] { return RandomOf(o); }, LimitsOf(o));
    QList<SolvedOutput> solved;
    for (int k = 0; k < t.outputCount(); ++k)
        solved.append({t.outputNames[k], each[k]});
    const SharedCover shared = SolveSharedCover(outputs, t.inputs, t.names, LimitsOf(o));
    const int status = WriteOutput(o.json ? JsonText(solved, shared) : TreeText(solved, shared).toUtf8());
    // Status 1 only when no output holds a 1; an output without one beside others still gives 0.
    return status ? status : anyOne ? 0 : 1;
}

// The same-file check runs before loading, so a refused run reads nothing; it is skipped when
// either side is a standard stream.
int Run(const Options &o)
{
    // The output would replace the very data it was made from.
    if (!o.out.isEmpty() && o.out != QLatin1String("-") && o.path != QLatin1String("-") && SameFile(o.path, o.out))
        return Refuse(QStringLiteral("La salida \u00ab%1\u00bb es el propio fichero de datos; no se escribe nada.").arg(o.out));
    const std::optional<PlaTable> table = Load(o);
    if (!table)
        return 2;
    if (o.command == QLatin1String("export"))
        return Export(o, *table);
    // Export handles any number of outputs itself; solving chooses by the count of outputs in the
    // loaded table, which --output may have narrowed to one.
    return table->outputCount() > 1 ? SolveSeveral(o, *table) : SolveOne(o, *table);
}

} // namespace

int main(int argc, char *argv[])
{
    quintora::KeepFreedMemory();
    // Runs before Qt is created or any file is opened, so a closed descriptor is filled with
    // /dev/null before a file could take its number.
    if (StandardOutputWasClosed()) {
        PrintLine(stderr, QStringLiteral("La salida est\u00e1ndar est\u00e1 cerrada; no se puede escribir el resultado."));
        return 2;
    }
    // The report is drawn with fonts: only it needs a (headless) GUI.
    // Qt's own notes (no runtime folder, font cache) are not the tool's
    // messages: stderr carries only what the user must read.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            PrintLine(stderr, text);
    });
    // The command is read from the raw arguments because the application's type must be chosen
    // before any application object exists and before the arguments are parsed.
    const bool report = argc > 1 && QByteArray(argv[1]) == "report";
    std::unique_ptr<QCoreApplication> app;
    if (report) {
        // A platform the user set is kept; only an unset one becomes offscreen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        InstallStandInFonts();
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const ParsedOptions parsed = ParseOptions(app->arguments().mid(1));
    if (!parsed.error.isEmpty()) {
        PrintLine(stderr, parsed.error);
        return 2;
    }
    // Help and version are written like any other output, so their status is 0 or 2.
    if (parsed.options.action == Options::Help)
        return WriteOutput(kHelp);
    if (parsed.options.action == Options::Version)
        return WriteOutput("quintora-cli " QUINTORA_VERSION "\n");
    return Run(parsed.options);
}
