/*
 * Writes terms in the tree's notation. Variable 0 is the row index's most significant bit, "|"
 * marks a complemented literal, and products are joined with a middle dot while sums are joined
 * with "+". Maxterms and sums invert the literal polarity, since a sum is 0 exactly where each of
 * its literals is 0.
 */
#include "notation.h"

#include <QStringList>

namespace quintora {

static const QChar kAnd(0x00B7);

QString MintermText(int m, int numVar, const VarNames &names)
{
    QStringList factors;
    for (int i = 0; i < numVar; ++i) {
        // Variable i reads bit numVar-1-i, so with names a, b, c and m 5 (101) this gives
        // "a·|b·c".
        const bool set = (m >> (numVar - 1 - i)) & 1;
        factors << (set ? names[i] : QStringLiteral("|") + names[i]);
    }
    return factors.join(kAnd);
}

QString MaxtermText(int m, int numVar, const VarNames &names)
{
    QStringList factors;
    for (int i = 0; i < numVar; ++i) {
        const bool set = (m >> (numVar - 1 - i)) & 1;
        // A 1 in the row becomes a complemented literal: m 5 over a, b, c gives "|a+b+|c", which
        // is 0 only on row 5.
        factors << (set ? QStringLiteral("|") + names[i] : names[i]);
    }
    return factors.join(QLatin1Char('+'));
}

QString ProductText(Pattern p, int numVar, const VarNames &names)
{
    QStringList factors;
    for (int i = 0; i < numVar; ++i) {
        const int bit = numVar - 1 - i;
        if ((p.dashes >> bit) & 1)
            continue;
        factors << (((p.ones >> bit) & 1) ? names[i] : QStringLiteral("|") + names[i]);
    }
    return factors.isEmpty() ? QStringLiteral("1") : factors.join(kAnd);
}

QString SumText(Pattern p, int numVar, const VarNames &names)
{
    QStringList literals;
    for (int i = 0; i < numVar; ++i) {
        const int bit = numVar - 1 - i;
        if ((p.dashes >> bit) & 1)
            continue;
        literals << (((p.ones >> bit) & 1) ? QStringLiteral("|") + names[i] : names[i]);
    }
    return literals.isEmpty() ? QStringLiteral("0") : literals.join(QLatin1Char('+'));
}

QString ValueText(uint8_t value)
{
    return value == ValueOne ? QStringLiteral("1") : value == ValueZero ? QStringLiteral("0") : QStringLiteral("X");
}

} // namespace quintora
