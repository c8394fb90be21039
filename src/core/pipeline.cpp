/*
 * Runs a function's solve. MinimalSum builds the prime implicants in a SolverState, then runs
 * either the trials with the exact step beside them or the exact step alone, and adds the isolated
 * rows on both paths. SolveFunction wraps that in DescribeSolution and adds the product of sums by
 * solving the complement the same way. SolveEach splits several outputs between two threads that
 * take indices from a shared counter.
 */
#include "pipeline.h"

#include "exactstep.h"
#include "notation.h"
#include "primes.h"
#include "trials.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace quintora {

SolveOutcome MinimalSum(const RowValues &values, int numVar, RandomSource &random, const ProgressFn &progress,
                        const ExactLimits &limits)
{
    SolverState s;
    s.NumVar = numVar;
    BuildPrimeImplicants(s, values);
    SolveOutcome outcome;
    if (limits.withTrials) {
        // Built before CoverSearch and finished after it; outcome.exact comes from Finish, not
        // from the trials.
        ExactCoverTask exact(s, limits);
        CoverSearch(s, random, progress);
        outcome.exact = exact.Finish(s, progress);
    } else {
        outcome.exact = ExactCover(s, progress, limits);
        if (!outcome.exact.improved) {
            // Proven with nothing found: no candidate, every row isolated. Not
            // proven and nothing found (out of memory): the trials give a cover,
            // so that there is always an answer.
            if (outcome.exact.proven)
                s.BestTermCount = 0;
            else
                CoverSearch(s, random, progress);
        }
    }
    // Reached from both branches, so the returned terms are read from s.BestTerms only after the
    // isolated rows are added.
    AddIsolatedRows(s, values, progress);
    outcome.terms = s.BestTerms;
    return outcome;
}

RowValues Complement(const RowValues &values)
{
    RowValues complement(values);
    for (uint8_t &v : complement)
        v = v == ValueOne ? uint8_t(ValueZero) : v == ValueZero ? uint8_t(ValueOne) : v;
    return complement;
}

void AddMinimalProduct(SolvedFunction &solved, RandomSource &random, const ExactLimits &limits)
{
    solved.sums.clear();
    const RowValues complement = Complement(solved.values);
    // A complement with no 1 would break MinimalSum's precondition, so the case of a function with
    // no 0 is answered here without solving.
    if (std::find(complement.begin(), complement.end(), ValueOne) == complement.end()) {
        solved.sums.append({QStringLiteral("1"), QString()}); // no cell is 0
        solved.productProven = true;
        return;
    }
    const SolveOutcome outcome = MinimalSum(complement, solved.numVar, random, {}, limits);
    // Each cube of the complement's sum is written by SumText with its literals inverted, and its
    // pattern text is kept beside it.
    for (Pattern p : outcome.terms)
        solved.sums.append({SumText(p, solved.numVar, solved.names), PatternText(p, solved.numVar)});
    solved.productProven = outcome.exact.proven;
}

SolvedFunction SolveFunction(const RowValues &values, int numVar, const VarNames &names, RandomSource &random,
                             const ExactLimits &limits, const ProgressFn &progress, SolveParts parts)
{
    // The exact step runs beside the trials; after them, their best is
    // proven minimal or replaced by a cover that is.
    SolvedFunction solved = DescribeSolution(values, numVar, names, MinimalSum(values, numVar, random, progress, limits));
    if (parts == SolveParts::SumAndProduct)
        AddMinimalProduct(solved, random, limits);
    return solved;
}

std::vector<SolvedFunction> SolveEach(const std::vector<RowValues> &outputs, int numVar, const VarNames &names,
                                      const std::function<std::unique_ptr<RandomSource>()> &randomFor,
                                      const ExactLimits &limits)
{
    std::vector<SolvedFunction> solved(outputs.size());
    std::vector<std::unique_ptr<RandomSource>> randoms;
    // The random sources are made up front in output order, so the source output k gets does not
    // depend on thread timing.
    for (size_t k = 0; k < outputs.size(); ++k)
        randoms.push_back(randomFor());
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto work = [&] {
        // next++ is atomic, so each index goes to exactly one thread; an index at or past the size
        // ends that thread's loop.
        for (size_t k = next++; k < outputs.size(); k = next++) {
            try {
                solved[k] = SolveFunction(outputs[k], numVar, names, *randoms[k], limits);
            } catch (...) {
                // exchange lets only the first failing call write `failure`; later outputs are
                // still solved.
                if (!failed.exchange(true))
                    failure = std::current_exception();
            }
        }
    };
    std::thread second(work);
    work();
    second.join();
    // Read only after join, so a failure stored by the second thread is seen here.
    if (failure)
        std::rethrow_exception(failure);
    return solved;
}

} // namespace quintora
