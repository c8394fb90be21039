#include "excerpt.h"

namespace quintora {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// Line and paragraph separators print as nothing but break the line.
bool Printable(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return c != U'\\' && QChar::isPrint(c) && category != QChar::Separator_Line && category != QChar::Separator_Paragraph;
}

QString Escaped(char32_t c)
{
    switch (c) {
    case U'\\': return QStringLiteral("\\\\");
    case U'\t': return QStringLiteral("\\t");
    case U'\n': return QStringLiteral("\\n");
    case U'\r': return QStringLiteral("\\r");
    case 0x1B: return QStringLiteral("\\e");
    default: break;
    }
    if (c < 0x100)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    if (c < 0x10000)
        return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    return QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
}

// Calls `take` with each character of `text` (a surrogate pair as one; a lone
// surrogate as itself) until it returns false.
template <typename Take>
void EachCharacter(QStringView text, Take take)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!take(c))
            return;
    }
}

} // namespace

QString Excerpt(QStringView text, int length)
{
    QString shown;
    EachCharacter(text, [&](char32_t c) {
        const QString piece = Printable(c) ? QString::fromUcs4(&c, 1) : Escaped(c);
        if (shown.size() + piece.size() > length) {
            shown += kEllipsis;
            return false;
        }
        shown += piece;
        return true;
    });
    return shown;
}

QString Excerpt(QByteArrayView latin1, int length)
{
    // Only what can be shown is converted: each character takes a byte at
    // least, so `length` bytes and one more to tell that there are more.
    return Excerpt(QString::fromLatin1(latin1.first(std::min(latin1.size(), qsizetype(length) + 1))), length);
}

bool IsPrintable(QStringView text)
{
    bool printable = true;
    EachCharacter(text, [&](char32_t c) { return printable = Printable(c) || c == U'\\'; });
    return printable;
}

} // namespace quintora
