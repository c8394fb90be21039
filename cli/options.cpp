/*
 * Turns the arguments after the program's name into Options: --help, -h or --version only when
 * alone, otherwise a command followed by files and options in any order. Plain arguments fill path
 * and then, for report and export, out; a lone "-" counts as a file, and after "--" every argument
 * does. Each error comes back as one line, prefixed with the program's name and ending with the
 * pointer to --help, beside default options.
 */
#include "options.h"

namespace quintora {

namespace {

const QString kSeeHelp = QStringLiteral("; quintora-cli --help muestra el uso");

ParsedOptions Wrong(const QString &why) { return {{}, QStringLiteral("quintora-cli: ") + why + kSeeHelp}; }

// Which command takes an option, "" for all of them.
QString CommandOf(const QString &option)
{
    // Only --format and --minimal are tied to one command, so "export --format json" is refused
    // while --seed, --output and --exact pass with any command.
    if (option == QLatin1String("--format"))
        return QStringLiteral("solve");
    if (option == QLatin1String("--minimal"))
        return QStringLiteral("export");
    return {};
}

} // namespace

ParsedOptions ParseOptions(const QStringList &args)
{
    ParsedOptions parsed;
    Options &o = parsed.options;
    // Help and version count only when alone: "solve --help" reaches the option check below and is
    // refused as unknown.
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        o.action = Options::Help;
        return parsed;
    }
    if (args.size() == 1 && args[0] == QLatin1String("--version")) {
        o.action = Options::Version;
        return parsed;
    }
    if (args.isEmpty())
        return Wrong(QStringLiteral("falta la orden (solve, report o export)"));
    o.command = args[0];
    if (!QStringList{"solve", "report", "export"}.contains(o.command))
        return Wrong(QStringLiteral("orden desconocida \u00ab%1\u00bb").arg(o.command));
    const bool needsOut = o.command != QLatin1String("solve");
    bool optionsEnded = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        // A lone "-" is a file (standard input or output), not an option.
        const bool option = !optionsEnded && arg.startsWith(QLatin1String("-")) && arg != QLatin1String("-");
        if (!option) {
            if (o.path.isEmpty())
                o.path = arg;
            else if (needsOut && o.out.isEmpty())
                o.out = arg;
            else
                return Wrong(QStringLiteral("sobra el argumento \u00ab%1\u00bb").arg(arg));
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!QStringList{"--seed", "--format", "--minimal", "--output", "--exact"}.contains(arg))
            return Wrong(QStringLiteral("opci\u00f3n desconocida \u00ab%1\u00bb").arg(arg));
        const QString only = CommandOf(arg);
        if (!only.isEmpty() && only != o.command)
            return Wrong(QStringLiteral("la opci\u00f3n \u00ab%1\u00bb es de la orden %2").arg(arg, only));
        if (arg == QLatin1String("--minimal")) {
            o.minimal = true;
            continue;
        }
        if (arg == QLatin1String("--exact")) {
            o.exact = true;
            continue;
        }
        // Every remaining option takes the next argument as its value, which the ++i below skips.
        if (i + 1 >= args.size())
            return Wrong(QStringLiteral("falta el valor de \u00ab%1\u00bb").arg(arg));
        const QString value = args[++i];
        if (arg == QLatin1String("--seed")) {
            bool ok = false;
            const uint seed = value.toUInt(&ok, 10);
            // Read in base 10, and a leading "+" is refused explicitly besides whatever toUInt
            // itself rejects.
            if (!ok || value.startsWith(QLatin1Char('+')))
                return Wrong(QStringLiteral("semilla no v\u00e1lida \u00ab%1\u00bb (de 0 a 4294967295)").arg(value));
            o.seed = seed;
        } else if (arg == QLatin1String("--format")) {
            if (value != QLatin1String("json") && value != QLatin1String("tree"))
                return Wrong(QStringLiteral("formato no v\u00e1lido \u00ab%1\u00bb (tree o json)").arg(value));
            // A repeated --format, --seed or --output leaves the last value.
            o.json = value == QLatin1String("json");
        } else {
            o.output = value;
        }
    }
    if (o.path.isEmpty())
        return Wrong(QStringLiteral("falta el fichero de datos"));
    if (needsOut && o.out.isEmpty())
        return Wrong(QStringLiteral("falta el fichero de salida"));
    return parsed;
}

} // namespace quintora
