#include "primes.h"


#include <algorithm>
#include <bit>

namespace quintora {

void ReadRows(SolverState &s, const RowValues &values)
{
    s.Minterms.clear();
    for (auto &level : s.Levels)
        level.clear();
    const int rows = std::min<int>(RowCount(s.NumVar), static_cast<int>(values.size()));
    for (int r = 0; r < rows; ++r) {
        if (values[r] == ValueZero)
            continue;
        const int value = values[r] == ValueOne ? 1 : 2;
        s.Minterms.push_back(MintermRec{r, value, 0});
        s.Levels[0].push_back(Pattern{static_cast<uint16_t>(r), 0});
    }
}

namespace {

// Patterns of 8 variables fit a 16-bit key: dashes in the high byte.
inline unsigned KeyOf(Pattern p) { return (static_cast<unsigned>(p.dashes) << 8) | p.ones; }
constexpr unsigned kKeySpace = 1u << 16;

} // namespace

void MergeLevel(SolverState &s, int k)
{
    const std::vector<Pattern> &level = s.Levels[k];
    std::vector<Pattern> next;
    if (level.size() >= 2) {
        // Position of every pattern of the level, so that each entry finds its
        // partners (same dashes, one bit apart) without trying every pair.
        std::vector<int> positionOf(kKeySpace, -1);
        for (int i = 0; i < static_cast<int>(level.size()); ++i)
            positionOf[KeyOf(level[i])] = i;
        std::vector<bool> produced(kKeySpace, false);
        const unsigned varMask = (1u << s.NumVar) - 1;
        int partners[8];
        for (int i = 0; i < static_cast<int>(level.size()); ++i) {
            const Pattern p = level[i];
            int count = 0;
            for (unsigned care = varMask & ~p.dashes; care; care &= care - 1) {
                const unsigned bit = care & (0u - care);
                const int j = positionOf[KeyOf(Pattern{static_cast<uint16_t>(p.ones ^ bit), p.dashes})];
                if (j > i)
                    partners[count++] = j;
            }
            // Pairs are tried in ascending j, and the first production of a pattern stays.
            for (int a = 1; a < count; ++a) // at most 8 entries
                for (int b = a; b > 0 && partners[b - 1] > partners[b]; --b)
                    std::swap(partners[b - 1], partners[b]);
            for (int n = 0; n < count; ++n) {
                const Pattern merged = *CombineTerms(p, level[partners[n]]);
                const unsigned key = KeyOf(merged);
                if (!produced[key]) {
                    produced[key] = true;
                    next.push_back(merged);
                }
            }
        }
    }
    s.Levels[k + 1] = std::move(next);
}

void MarkIfCovered(Pattern higher, Pattern &lower)
{
    if (higher.IsRemoved() || lower.IsRemoved())
        return;
    // Every position where `higher` has a digit must hold the same digit in `lower`.
    if ((lower.dashes & ~higher.dashes) == 0 && ((lower.ones ^ higher.ones) & ~higher.dashes) == 0)
        lower = Pattern::Removed();
}

void MarkCoveredImplicants(SolverState &s)
{
    // An entry lies inside some higher implicant exactly when one of its
    // one-dash widenings is on the next level, since the merges produce every
    // implicant. Widenings are looked up before that next level is marked.
    const unsigned varMask = (1u << s.NumVar) - 1;
    std::vector<bool> onNext(kKeySpace, false);
    for (int l = 0; l + 1 < kLevelCount; ++l) {
        std::vector<Pattern> &level = s.Levels[l];
        const std::vector<Pattern> &next = s.Levels[l + 1];
        if (level.empty() || next.empty())
            continue;
        for (Pattern h : next)
            onNext[KeyOf(h)] = true;
        for (Pattern &e : level) {
            for (unsigned care = varMask & ~e.dashes; care && !e.IsRemoved(); care &= care - 1) {
                const unsigned bit = care & (0u - care);
                const Pattern widened{static_cast<uint16_t>(e.ones & ~bit), static_cast<uint16_t>(e.dashes | bit)};
                if (onNext[KeyOf(widened)])
                    MarkIfCovered(widened, e);
            }
        }
        for (Pattern h : next)
            onNext[KeyOf(h)] = false;
    }
}

void CompactLevels(SolverState &s)
{
    for (auto &level : s.Levels)
        std::erase_if(level, [](Pattern p) { return p.IsRemoved(); });
}

void BuildPrimeImplicants(SolverState &s, const RowValues &values)
{
    ReadRows(s, values);
    for (int k = 0; k + 1 < kLevelCount; ++k)
        MergeLevel(s, k);
    MarkCoveredImplicants(s);
    CompactLevels(s);
}

int TopLevel(const SolverState &s)
{
    for (int k = kLevelCount - 1; k > 0; --k)
        if (!s.Levels[k].empty())
            return k;
    return 0;
}

void AddIsolatedRows(SolverState &s, const RowValues &values, const ProgressFn &progress)
{
    for (Pattern p : s.Levels[0]) {
        const int row = p.ones;
        if (row < static_cast<int>(values.size()) && values[row] == ValueOne) {
            s.BestTerms.push_back(p);
            ++s.BestTermCount;
        }
    }
    if (progress)
        progress(SearchProgress{s.BestTermCount, s.TrialsDone, true});
}

void ResetWorkingLists(SolverState &s)
{
    s.Minterms.clear();
    for (auto &level : s.Levels)
        level.clear();
}

} // namespace quintora
