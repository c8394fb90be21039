#include "exactstep.h"

#include "candidates.h"
#include "cover/cover.h"

#include <algorithm>

namespace quintora {

CoverProblem ExactCoverProblem(const SolverState &s)
{
    const CandidateTable table(s);
    CoverProblem problem;
    problem.numVar = s.NumVar;
    problem.function.assign(size_t(1) << s.NumVar, 0);
    for (const MintermRec &m : s.Minterms)
        problem.function[m.Index] = static_cast<uint8_t>(m.Value);
    for (const auto &c : table.candidates) {
        problem.columns.push_back(c.cover);
        problem.literals.push_back(c.literals);
        problem.rows |= c.cover;
        problem.cubes.emplace_back(c.pattern.ones, c.pattern.dashes);
    }
    return problem;
}

// What the search's thread needs, copied out of the state before it starts, so
// that the trials can change the state meanwhile.
struct ExactCoverTask::Work {
    std::vector<Pattern> patterns;        // by candidate id
    std::vector<std::pair<int, int>> order; // level and position, by candidate id
    CoverProblem problem;
    ExactLimits limits;
    CoverSolution solution;
};

ExactCoverTask::ExactCoverTask(const SolverState &s, const ExactLimits &limits)
    : m_work(std::make_unique<Work>())
{
    const CandidateTable table(s);
    Work &w = *m_work;
    w.limits = limits;
    for (const auto &c : table.candidates) {
        w.patterns.push_back(c.pattern);
        w.order.emplace_back(c.level, c.position);
    }
    w.problem = ExactCoverProblem(s);
    if (w.patterns.empty()) {
        w.solution.proven = true;
        return;
    }
    // No bound from the trials: the search must not depend on them, or it would
    // have to wait for them, and its cover would change with their timing.
    auto run = [&w] {
        try {
            w.solution = SolveFunctionCover(w.problem, CoverCost{kNoBestTermCount, 0}, w.limits.budget,
                                            w.limits.nodes, w.limits.tuning);
        } catch (...) { // out of memory: the trials' cover stands, unproven
            w.solution = CoverSolution{};
        }
    };
    if (limits.withTrials)
        m_thread = std::thread(run);
    else
        run();
}

ExactCoverTask::~ExactCoverTask()
{
    if (m_thread.joinable())
        m_thread.join();
}

ExactResult ExactCoverTask::Finish(SolverState &s, const ProgressFn &progress)
{
    if (m_thread.joinable())
        m_thread.join();
    const Work &w = *m_work;
    ExactResult result;
    result.proven = w.solution.proven;
    const CoverCost trials{s.BestTermCount, LiteralCount(s.BestTerms, s.NumVar)};
    if (!w.solution.found || !(w.solution.cost < trials))
        return result;
    std::vector<int> chosen = w.solution.columns;
    // Largest implicants first, each level in its own order.
    std::sort(chosen.begin(), chosen.end(), [&](int a, int b) {
        const auto &[la, pa] = w.order[a];
        const auto &[lb, pb] = w.order[b];
        return la != lb ? la > lb : pa < pb;
    });
    s.BestTerms.clear();
    for (int id : chosen)
        s.BestTerms.push_back(w.patterns[id]);
    s.BestTermCount = static_cast<int>(s.BestTerms.size());
    result.improved = true;
    if (progress)
        progress(SearchProgress{s.BestTermCount, s.TrialsDone, true});
    return result;
}

ExactResult ExactCover(SolverState &s, const ProgressFn &progress, const ExactLimits &limits)
{
    return ExactCoverTask(s, limits).Finish(s, progress);
}

} // namespace quintora
