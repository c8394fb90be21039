/*
 * Builds the SolvedFunction value from row values and a minimiser outcome, and derives from it the
 * tree's branches, plain caption lists and literal counts. BuildSolutionLists reuses
 * DescribeSolution with a default exact result, so its captions are the same texts the tree shows.
 */
#include "solved.h"

#include "notation.h"

#include <algorithm>

namespace quintora {

SolvedFunction DescribeSolution(const RowValues &values, int numVar, const VarNames &names,
                                const SolveOutcome &outcome)
{
    SolvedFunction f;
    f.numVar = numVar;
    f.names = names;
    f.values = values;
    f.proven = outcome.exact.proven;
    // Rows beyond either the variable count's rows or the values supplied are skipped.
    const int rows = std::min<int>(RowCount(numVar), static_cast<int>(values.size()));
    for (int r = 0; r < rows; ++r) {
        const QString row = PatternText(Pattern{static_cast<uint16_t>(r), 0}, numVar);
        // Rows holding neither 1 nor 0 join neither canonical list.
        if (values[r] == ValueOne)
            f.minterms.append({MintermText(r, numVar, names), row});
        else if (values[r] == ValueZero)
            f.maxterms.append({MaxtermText(r, numVar, names), row});
    }
    for (Pattern p : outcome.terms)
        f.karnaugh.append({ProductText(p, numVar, names), PatternText(p, numVar)});
    return f;
}

SolutionLists BuildSolutionLists(const RowValues &values, int numVar, const VarNames &names,
                                 const std::vector<Pattern> &bestTerms)
{
    const SolvedFunction f = DescribeSolution(values, numVar, names, SolveOutcome{bestTerms, {}});
    auto captions = [](const QList<SolvedTerm> &terms) {
        QStringList list;
        for (const SolvedTerm &t : terms)
            list << t.caption;
        return list;
    };
    return {captions(f.minterms), captions(f.maxterms), captions(f.karnaugh)};
}

QList<SolutionBranch> SolutionBranches(const SolvedFunction &solved)
{
    // Both canonical lists are always marked proven; the two minimal forms carry the exact step's
    // flags.
    return {{kSopCaption, solved.minterms, false, true},
            {kPosCaption, solved.maxterms, true, true},
            {kKarnaughCaption, solved.karnaugh, false, solved.proven},
            {kKarnaughPosCaption, solved.sums, true, solved.productProven}};
}

int LiteralCount(const QList<SolvedTerm> &terms)
{
    int count = 0;
    // Each cell that is not '-' is one literal, so cells "1-0" count 2.
    for (const SolvedTerm &t : terms)
        count += int(t.cells.size() - t.cells.count(QLatin1Char('-')));
    return count;
}

} // namespace quintora
