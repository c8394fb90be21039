// quintora-cli's standard streams: a line to stderr, everything for stdout in
// one checked write, standard input read whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <optional>

namespace quintora {

void PrintLine(FILE *stream, const QString &text);
// Writes all of `bytes` to standard output; 0, or 2 with a message on stderr
// when it could not (a full disk, a closed descriptor, /dev/full).
int WriteOutput(const QByteArray &bytes);
// Standard input whole, up to `maxSize` bytes (one more tells it is larger);
// nothing with the reason in `error` when it cannot be read.
std::optional<QByteArray> ReadStandardInput(qint64 maxSize, QString *error);
// A standard descriptor left closed by the caller would be handed to the
// first file opened here, and the output meant for it would land in that
// file. Closed ones are filled with /dev/null; true when standard output was
// one of them.
bool StandardOutputWasClosed();

} // namespace quintora
