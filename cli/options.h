// quintora-cli's command line: the command, its files and its options.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quintora {

struct Options {
    enum Action { Run, Help, Version };
    Action action = Run;
    QString command; // solve, report or export
    QString path;    // "-": standard input
    QString out;     // the PDF or file written; "-": standard output
    std::optional<uint32_t> seed;
    bool json = false;
    bool minimal = false;
    bool exact = false; // --exact: the exact step alone, no trials, no seed needed
    QString output; // --output: one output of a PLA file, by name or number from 1
};

// The options, or why they are wrong in one line.
struct ParsedOptions {
    Options options;
    QString error;
};
ParsedOptions ParseOptions(const QStringList &args);

} // namespace quintora
