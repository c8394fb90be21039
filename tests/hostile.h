// Files made to reach a terminal or a message box through the reader's
// refusals: escape sequences, a bell, a C1 control byte, a megabyte on one
// line. A refusal must quote them escaped and short.
#pragma once

#include <QByteArray>
#include <QString>

namespace hostile {

// Sets the terminal's title (OSC ... BEL), then clears the screen (CSI 2 J).
inline const QByteArray kEscapes = QByteArray("\x1b]0;owned\x07\x1b[2J");
// The same clear as one C1 byte, which some terminals take.
inline const QByteArray kC1 = QByteArray("\x9b" "2J");
// One line of a megabyte, short enough that the file stays under the size limit.
inline QByteArray Megabyte(char c) { return QByteArray(1000 * 1000, c); }

// The longest a refusal may grow with anything a file holds.
constexpr int kLongestMessage = 300;

// True when `message` is short and holds no control character (C0, DEL,
// C1) and no line or paragraph separator.
inline bool QuotesNothingRaw(const QString &message)
{
    if (message.size() > kLongestMessage)
        return false;
    for (QChar c : message)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0) || c.unicode() == 0x2028
            || c.unicode() == 0x2029)
            return false;
    return true;
}

} // namespace hostile
