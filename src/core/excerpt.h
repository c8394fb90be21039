// Quoting what a file holds in a message: a few characters of it, with every
// control or unprintable character written as an escape, so that neither a
// terminal nor a message box ever receives escape sequences, bells or a
// megabyte-long line from a file.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace quintora {

// What a message quotes of a file at most, in characters, before "…".
constexpr int kExcerptLength = 40;
// The same for a list of names from a file (the outputs a PLA file has).
constexpr int kListExcerptLength = 160;

// `text` as a message may quote it: escapes for "\" (\\), tab (\t), line
// ends (\n, \r), ESC (\e) and any other character that is not printable
// (\xNN, \uNNNN, \U0010NNNN), cut to `length` characters with "…" after.
QString Excerpt(QStringView text, int length = kExcerptLength);
// The same of bytes read as Latin-1, one character a byte.
QString Excerpt(QByteArrayView latin1, int length = kExcerptLength);
// True when Excerpt would write every character of `text` as it is.
bool IsPrintable(QStringView text);

} // namespace quintora
