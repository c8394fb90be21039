/*
 * Runs the randomised cover trials. Each trial takes, again and again, a candidate with the
 * highest count, drawing uniformly among the tied ones, until the counts show nothing left to
 * pick. TrialPrefixes replays states that earlier trials already reached, so their work is
 * skipped. The best trial, by fewest terms and then fewest literals, is copied into BestTerms.
 * CoverSearch chooses byte or 16-bit counts from the largest candidate cover.
 */
#include "trials.h"

#include "trialprefixes.h"
#include "trialstate.h"

#include "hot.h"

namespace quintora {

namespace {

// The trials dominate a Solve and scan counts throughout: QUINTORA_HOT lets
// the compiler use the processor's vector and bit-count instructions.

// Inlined into each processor-specific copy below.
template <typename CountT>
[[gnu::always_inline]] inline size_t RunTrials(SolverState &s, const CandidateTable &table, RandomSource &random,
                                               const ProgressFn &progress, int trials, const TrialReuse &reuse)
{
    TrialState<CountT> trial(table);
    TrialPrefixes<CountT> prefixes(trial, reuse);
    std::vector<int> trialTerms;
    int bestLiterals = 0;
    s.BestTerms.clear();
    // bestLiterals starting at 0 matters only in a tie with this starting count, so normally the
    // first finished trial sets both values.
    s.BestTermCount = kNoBestTermCount;
    s.TrialsDone = 0;
    while (s.TrialsDone < trials) {
        prefixes.Begin();
        trialTerms.clear();
        int literals = 0;
        for (;;) {
            int level = 0, count = 0, tied = 0;
            prefixes.Best(level, count, tied);
            if (trial.AllCountsZero(count))
                break;
            // ClockRandom takes a fresh clock seed here; LcgRandom keeps its seed, so seeded runs
            // repeat exactly.
            random.Reseed();
            // The draw lies in 0 .. tied - 1, and Pick uses it both to index the kept state's
            // edges and to choose among ties, so the picks are the same with or without kept
            // states.
            const int chosen = prefixes.Pick(level, count, tied, random.Draw(static_cast<uint32_t>(tied)));
            trialTerms.push_back(chosen);
            literals += table.literals[chosen];
        }
        const int termCount = static_cast<int>(trialTerms.size());
        bool countChanged = false;
        // A trial with 5 terms and 12 literals replaces a best of 5 terms and 14 literals, but
        // countChanged stays false.
        if (termCount < s.BestTermCount || (termCount == s.BestTermCount && literals < bestLiterals)) {
            countChanged = termCount < s.BestTermCount;
            s.BestTermCount = termCount;
            bestLiterals = literals;
            s.BestTerms.clear();
            for (int id : trialTerms)
                s.BestTerms.push_back(table.candidates[id].pattern);
        }
        ++s.TrialsDone;
        if (progress)
            progress(SearchProgress{s.BestTermCount, s.TrialsDone, countChanged});
    }
    return prefixes.Kept();
}

// Counts up to 127 fit a byte, which doubles what one vector instruction scans.
QUINTORA_HOT size_t RunTrialsNarrow(SolverState &s, const CandidateTable &t, RandomSource &r, const ProgressFn &p,
                                    int trials, const TrialReuse &reuse)
{
    return RunTrials<int8_t>(s, t, r, p, trials, reuse);
}

QUINTORA_HOT size_t RunTrialsWide(SolverState &s, const CandidateTable &t, RandomSource &r, const ProgressFn &p,
                                  int trials, const TrialReuse &reuse)
{
    return RunTrials<int16_t>(s, t, r, p, trials, reuse);
}

} // namespace

size_t CoverSearch(SolverState &s, RandomSource &random, const ProgressFn &progress, int trialLimit,
                   const TrialReuse &reuse)
{
    // For NumVar 4, TrialCount is 8 * 16 + 1 = 129, so a trialLimit of 500 still runs 129 trials.
    const int trials = trialLimit > 0 ? std::min(trialLimit, TrialCount(s.NumVar)) : TrialCount(s.NumVar);
    const CandidateTable table(s);
    int maxCount = 0;
    for (const auto &c : table.candidates)
        maxCount = std::max(maxCount, c.cover.count());
    // A candidate covering 128 rows exceeds int8_t and forces the 16-bit copy.
    if (maxCount <= 127)
        return RunTrialsNarrow(s, table, random, progress, trials, reuse);
    return RunTrialsWide(s, table, random, progress, trials, reuse);
}

} // namespace quintora
