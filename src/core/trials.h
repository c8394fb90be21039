// The randomised greedy trials that pick a cover from the prime implicants.
#pragma once

#include "primes.h"
#include "progress.h"
#include "random.h"

namespace quintora {

inline int TrialCount(int numVar) { return 8 * (1 << numVar) + 1; }

// All trials; leaves BestTerms and BestTermCount without the isolated rows.
// A positive `trialLimit` stops after that many trials (for timing only).
void CoverSearch(SolverState &s, RandomSource &random, const ProgressFn &progress = {}, int trialLimit = 0);

} // namespace quintora
