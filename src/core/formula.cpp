/*
 * Turns a branch's captions into one formula. FormulaText keeps each caption as written and
 * brackets sums that hold a "+", while FormulaLatex splits each caption into its literals, writes
 * "|x" as an overline and rejoins them: side by side within a product, with "+" within a sum.
 */
#include "formula.h"

namespace quintora {

namespace {

// The middle dot that joins the literals of a product, the same character notation.cpp joins
// products with.
const QChar kAnd(0x00B7);

// A sum of more than one literal needs its brackets inside a product.
QString Bracketed(const QString &sum) { return sum.contains(QLatin1Char('+')) ? QLatin1Char('(') + sum + QLatin1Char(')') : sum; }

QString LatexLiteral(const QString &literal)
{
    return literal.startsWith(QLatin1Char('|')) ? QStringLiteral("\\overline{") + literal.mid(1) + QLatin1Char('}') : literal;
}

} // namespace

QString FormulaText(const QStringList &terms, bool sums)
{
    if (terms.isEmpty())
        return sums ? QStringLiteral("F = 1") : QStringLiteral("F = 0");
    if (!sums)
        return QStringLiteral("F = ") + terms.join(QStringLiteral(" + "));
    QStringList factors;
    for (const QString &sum : terms)
        factors << Bracketed(sum);
    return QStringLiteral("F = ") + factors.join(kAnd);
}

QString FormulaLatex(const QStringList &terms, bool sums)
{
    if (terms.isEmpty())
        return sums ? QStringLiteral("F = 1") : QStringLiteral("F = 0");
    QStringList parts;
    for (const QString &term : terms) {
        QStringList literals;
        // Products are split at the middle dot and sums at "+": "a+|c" gives "a" and
        // "\overline{c}", rejoined as "(a+\overline{c})".
        for (const QString &literal : term.split(sums ? QLatin1Char('+') : kAnd))
            literals << LatexLiteral(literal);
        parts << (sums ? Bracketed(literals.join(QLatin1Char('+'))) : literals.join(QString()));
    }
    return QStringLiteral("F = ") + parts.join(sums ? QString() : QStringLiteral(" + "));
}

} // namespace quintora
