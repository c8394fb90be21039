// The working lists of one solve and the prime implicants, built level by
// level from the rows holding 1 or X.
#pragma once

#include "model.h"
#include "pattern.h"
#include "progress.h"

#include <array>
#include <vector>

namespace quintora {

struct MintermRec {
    int Index = 0;
    int Value = 0;   // 1 for a row holding 1, 2 for a don't care
    int Pending = 0; // a row with Value 1 and Pending 1 still needs a term
};

constexpr int kNoBestTermCount = 1000;
constexpr int kLevelCount = 9;

// The working lists of one Solve.
struct SolverState {
    int NumVar = 4;
    std::vector<MintermRec> Minterms;
    std::array<std::vector<Pattern>, kLevelCount> Levels;
    std::vector<Pattern> BestTerms;
    int BestTermCount = kNoBestTermCount;
    int TrialsDone = 0;
};

void ReadRows(SolverState &s, const RowValues &values); // Minterms and level 0
void MergeLevel(SolverState &s, int k);
// Overwrites `lower` with the marker when `higher` covers it; marked entries mark nothing.
void MarkIfCovered(Pattern higher, Pattern &lower);
void MarkCoveredImplicants(SolverState &s);
void CompactLevels(SolverState &s);
void BuildPrimeImplicants(SolverState &s, const RowValues &values);
int TopLevel(const SolverState &s);

// The level-0 step: every isolated row holding 1 becomes a term of its own.
void AddIsolatedRows(SolverState &s, const RowValues &values, const ProgressFn &progress = {});
void ResetWorkingLists(SolverState &s);

} // namespace quintora
