// A solved function as a value: the canonical lists, the minimal sum and the
// minimal product, with whether each minimal form was proven. The window's
// tree, the lit cells, the report and the command-line tool read from it.
#pragma once

#include "exactstep.h"
#include "model.h"
#include "pattern.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace quintora {

// The minimal sum of one function as the minimiser leaves it.
struct SolveOutcome {
    std::vector<Pattern> terms;
    ExactResult exact;
};

// One term of a solution list: its caption, and the rows it lights on the
// map as a pattern (a maxterm lights the one row where it is 0).
struct SolvedTerm {
    QString caption;
    QString cells;
};

// A solved function as the window keeps it: the solutions tree, the cells a
// click lights and the report all read from this value, never from captions.
struct SolvedFunction {
    int numVar = 0;
    VarNames names;
    RowValues values;
    QList<SolvedTerm> minterms; // rows holding 1, ascending
    QList<SolvedTerm> maxterms; // rows holding 0, ascending
    QList<SolvedTerm> karnaugh; // the minimal sum, in the order found
    bool proven = false;        // the exact step showed the sum minimal
    QList<SolvedTerm> sums;     // the minimal product of sums, each lighting its zeros
    bool productProven = false;
};
// The literals of a list of terms: the cells of each pattern that are not '-'
// (the empty product "1" has none).
int LiteralCount(const QList<SolvedTerm> &terms);

SolvedFunction DescribeSolution(const RowValues &values, int numVar, const VarNames &names,
                                const SolveOutcome &outcome);

// One branch of the solutions tree, in the order the tree and the
// command-line tool list them.
struct SolutionBranch {
    QString caption;
    QList<SolvedTerm> terms;
    bool sums = false;  // its terms are sums (maxterms, the minimal product), else products
    bool proven = true; // a canonical list always; a minimal form when the exact step proved it
};
QList<SolutionBranch> SolutionBranches(const SolvedFunction &solved);

struct SolutionLists {
    QStringList minterms; // rows holding 1, ascending
    QStringList maxterms; // rows holding 0, ascending
    QStringList karnaugh; // the minimal sum, in BestTerms order
};
SolutionLists BuildSolutionLists(const RowValues &values, int numVar, const VarNames &names,
                                 const std::vector<Pattern> &bestTerms);

} // namespace quintora
