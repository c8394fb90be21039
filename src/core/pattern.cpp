/*
 * Converts cubes between their bit form and their text, counts their literals and tests which rows
 * they contain. CombineTerms is the merging step that joins two cubes differing in one fixed
 * variable into one cube with an extra dash. Text position i maps to bit numVar-1-i in both
 * PatternText and PatternOfText.
 */
#include "pattern.h"

#include "GrayBin.h"

#include <algorithm>
#include <bit>

namespace quintora {

QString PatternText(Pattern p, int numVar)
{
    QString text(numVar, QLatin1Char('0'));
    for (int i = 0; i < numVar; ++i) {
        const int bit = numVar - 1 - i;
        if ((p.dashes >> bit) & 1)
            text[i] = QLatin1Char('-');
        else if ((p.ones >> bit) & 1)
            text[i] = QLatin1Char('1');
    }
    return text;
}

Pattern PatternOfText(const QString &text)
{
    Pattern p;
    // Longer text would not fit the 16-bit masks. Each bit comes from the clipped length n, so
    // "1-0" gives ones 100 and dashes 010.
    const int n = static_cast<int>(std::min<qsizetype>(text.size(), 16));
    for (int i = 0; i < n; ++i) {
        const uint16_t bit = static_cast<uint16_t>(1u << (n - 1 - i));
        if (text.at(i) == QLatin1Char('1'))
            p.ones |= bit;
        else if (text.at(i) != QLatin1Char('0'))
            p.dashes |= bit;
    }
    return p;
}

int LiteralCount(Pattern p, int numVar)
{
    return numVar - std::popcount(static_cast<unsigned>(p.dashes));
}

int LiteralCount(const std::vector<Pattern> &terms, int numVar)
{
    int total = 0;
    for (Pattern p : terms)
        total += LiteralCount(p, numVar);
    return total;
}

bool TermCovers(int minterm, Pattern p)
{
    if (p.IsRemoved())
        return false;
    // The row's bits outside the dashes must equal `ones`. For example, row 6 (110) against ones
    // 100 and dashes 010 masks to 100, so the row is covered.
    return (static_cast<unsigned>(minterm) & ~static_cast<unsigned>(p.dashes)) == p.ones;
}

bool TermCovers(int minterm, const QString &pattern, int numVar)
{
    if (pattern.size() != numVar)
        return false;
    const QString bits = IntToBin(minterm, numVar);
    for (int i = 0; i < numVar; ++i) {
        const QChar c = pattern.at(i);
        // A "-", or any other character, matches either bit; only a fixed 0 or 1 can reject the
        // row.
        if ((c == QLatin1Char('0') || c == QLatin1Char('1')) && c != bits.at(i))
            return false;
    }
    return true;
}

std::optional<Pattern> CombineTerms(Pattern a, Pattern b)
{
    if (a.IsRemoved() || b.IsRemoved() || a.dashes != b.dashes)
        return std::nullopt;
    const uint16_t diff = a.ones ^ b.ones;
    if (std::popcount(static_cast<unsigned>(diff)) != 1)
        return std::nullopt;
    // For example, ones 010 and 011 with dashes 100 differ only in bit 001, giving ones 010 and
    // dashes 101.
    return Pattern{static_cast<uint16_t>(a.ones & ~diff), static_cast<uint16_t>(a.dashes | diff)};
}

} // namespace quintora
