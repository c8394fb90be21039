// A branch of the solutions tree written as one formula, as text in the
// tree's own notation and as LaTeX.
#pragma once

#include <QString>
#include <QStringList>

namespace quintora {

// `terms` are the branch's captions: products ("a·|c") joined by " + ", or,
// for a branch of sums ("a+|c"), sums in brackets joined by "·". The empty
// sum is 0 and the empty product 1: "F = a·|c + |a·b·c", "F = (a+|c)·(|a+b)".
QString FormulaText(const QStringList &terms, bool sums);
// The same in LaTeX, "|a" as \overline{a}: "F = a\overline{c} + \overline{a}bc".
QString FormulaLatex(const QStringList &terms, bool sums);

} // namespace quintora
