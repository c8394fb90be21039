// Running quintora-cli as a separate process in tests, and reading its tree.
#pragma once

#include <QFile>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace {

const QString kCli = QStringLiteral(QUINTORA_CLI_PATH);

struct Run {
    bool finished = false;
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline Run RunProcess(QProcess &process, int timeoutMs)
{
    Run run;
    run.finished = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

inline Run RunCli(const QStringList &args, int timeoutMs = 120000)
{
    QProcess process;
    process.start(kCli, args);
    return RunProcess(process, timeoutMs);
}

// A shell line with $CLI, and the given variables, set in its environment.
inline Run RunShell(const QString &line, const QMap<QString, QString> &vars)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CLI"), kCli);
    for (auto it = vars.begin(); it != vars.end(); ++it)
        env.insert(it.key(), it.value());
    // A sanitizer's runtime must come first among the libraries unless told
    // otherwise; a line may preload the fault shim.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
    return RunProcess(process, 120000);
}

inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Branch {
    QString caption;
    QStringList children;
};

// Captions at column 0, children indented by exactly two blanks, every line
// ended by a single LF; nullopt when the text breaks that shape.
inline std::optional<QList<Branch>> ParseTree(const QByteArray &out)
{
    if (!out.endsWith('\n'))
        return std::nullopt;
    QList<Branch> tree;
    const QStringList lines = QString::fromUtf8(out).chopped(1).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.isEmpty() || line.contains(QLatin1Char('\r')))
            return std::nullopt;
        if (line.startsWith(QLatin1String("  "))) {
            const QString child = line.mid(2);
            if (tree.isEmpty() || child.isEmpty() || child.at(0).isSpace())
                return std::nullopt;
            tree.last().children.append(child);
        } else if (line.at(0).isSpace()) {
            return std::nullopt;
        } else {
            tree.append(Branch{line, {}});
        }
    }
    return tree;
}

// Row index plus the digit's value; "X" and "_" count nothing.
inline int Checksum(const QByteArray &values)
{
    int sum = 0;
    for (int r = 0; r < values.size(); ++r) {
        const char v = values[r];
        sum += r + (v >= '0' && v <= '9' ? v - '0' : 0);
    }
    return sum;
}

// The seven lines as saved, without line ends; `values` has one character per row.
inline QList<QByteArray> QmtLines(int numVar, const QByteArray &names, const QByteArray &values)
{
    QByteArray table;
    for (char v : values) {
        if (!table.isEmpty())
            table += ',';
        table += v;
    }
    return {
        "[Quintora - QMT file]",
        "NO alterar este fichero, se perder\xE1n los datos",
        "Fecha/Hora:01/02/2024 10:11:12",
        "NumVar:" + QByteArray::number(numVar),
        "NomVar:" + names,
        "Tabla:" + table,
        "CRC:" + QByteArray::number(Checksum(values)) + "S",
    };
}

inline QByteArray Joined(const QList<QByteArray> &lines, const QByteArray &lineEnd = "\r\n")
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + lineEnd;
    return bytes;
}

inline QByteArray QmtFile(int numVar, const QByteArray &names, const QByteArray &values)
{
    return Joined(QmtLines(numVar, names, values));
}

} // namespace
