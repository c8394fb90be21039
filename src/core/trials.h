// The randomised greedy trials that pick a cover from the prime implicants.
#pragma once

#include "cover/tuning.h"
#include "primes.h"
#include "progress.h"
#include "random.h"

namespace quintora {

inline int TrialCount(int numVar) { return 8 * (1 << numVar) + 1; }

// All trials; leaves BestTerms and BestTermCount without the isolated rows.
// A positive `trialLimit` stops after that many trials (for timing only).
// Returns how many states the trials kept to take again (`reuse`), which
// changes none of their draws or picks.
size_t CoverSearch(SolverState &s, RandomSource &random, const ProgressFn &progress = {}, int trialLimit = 0,
                   const TrialReuse &reuse = {});

} // namespace quintora
