// The exact step of a solve: the trials' candidates as a set-cover problem,
// searched in a thread of its own for a cover that proves or beats theirs.
#pragma once

#include "cover/cover.h"
#include "primes.h"
#include "progress.h"

#include <chrono>
#include <memory>
#include <thread>

namespace quintora {

// The set-cover problem the exact step solves: one column per candidate term
// (level order, the isolated rows apart), the rows holding 1 they cover.
CoverProblem ExactCoverProblem(const SolverState &s);

// How long the exact step may take to prove its cover before it stops with
// the best found, unproven; the search for the fewest literals may take a
// share more (Tuning::literalShare) where the fewest columns left it little.
inline constexpr std::chrono::milliseconds kExactBudget{2000};

// Where the exact step stops with the best cover found: past `budget`, or
// past `nodes` search nodes when that is positive (a limit that does not
// depend on the machine's speed).
struct ExactLimits {
    std::chrono::milliseconds budget = kExactBudget;
    long nodes = 0;
    // False: the exact step alone, without the randomised trials beside it,
    // in the caller's thread. It draws nothing, so it needs no seed.
    bool withTrials = true;
    Tuning tuning{}; // the search's values; ReproducibleLimits sets its own
};

// Limits that do not depend on the machine's speed or load, for runs that
// must give the same result everywhere (seeded, or without trials): a node
// count, with a clock limit far past it only as a last guard.
inline constexpr long kReproducibleNodes = 20000;
// A seeded run with trials prints what it printed before: its search keeps
// the second phase's cold relaxation (Tuning::secondRootColdCount) and Clp's
// relaxations (Tuning::denseRelaxation), without which it finds other
// covers of the same cost on a few functions.
inline ExactLimits ReproducibleLimits(bool withTrials)
{
    ExactLimits limits{std::chrono::minutes(1), kReproducibleNodes, withTrials};
    limits.tuning.secondRootColdCount = withTrials;
    limits.tuning.denseRelaxation = !withTrials;
    return limits;
}

struct ExactResult {
    bool improved = false; // BestTerms was replaced by a strictly better cover
    bool proven = false;   // the search finished within its limits
};

// Searches the same candidates for a cover of the same rows that beats BestTerms
// (fewer terms, or as many terms and fewer literals).
ExactResult ExactCover(SolverState &s, const ProgressFn &progress = {}, const ExactLimits &limits = {});

// The same step started as soon as the prime implicants are known, in a thread
// of its own, so that it runs while the trials do (in the caller's thread and
// at once when `limits.withTrials` is false: nothing runs beside it). It searches from no bound of
// theirs, so its cover does not depend on them; Finish() waits for it and keeps
// its cover only when it beats what the trials left in BestTerms.
class ExactCoverTask {
public:
    explicit ExactCoverTask(const SolverState &s, const ExactLimits &limits = {});
    ~ExactCoverTask();
    ExactCoverTask(const ExactCoverTask &) = delete;
    ExactCoverTask &operator=(const ExactCoverTask &) = delete;
    ExactResult Finish(SolverState &s, const ProgressFn &progress = {});

private:
    struct Work;
    std::unique_ptr<Work> m_work;
    std::thread m_thread;
};

} // namespace quintora
