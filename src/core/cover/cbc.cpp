// The hand-over to CBC's branch and cut, where the search's own walks did
// not close a phase, and the same problem solved by CBC alone.
#include "relaxation.h"
#include "search.h"

#include <Cbc_C_Interface.h>

#include <mutex>
#include <numeric>

namespace quintora {

namespace {

// One CBC solve of min sum(objective x) over the covers of the rows, with
// sum(x) = `count` when that is positive, keeping only solutions below
// `cutoff`. Returns the columns of the best solution found, or none.
std::vector<int> CbcCover(const CoverProblem &problem, const std::vector<double> &objective, int count, double cutoff,
                          double seconds, long nodeLimit, bool &proven)
{
    const int n = static_cast<int>(problem.columns.size());
    std::vector<int> all(n);
    std::iota(all.begin(), all.end(), 0);
    const SparseColumns m = Sparse(problem, problem.rows, all, count > 0);
    std::vector<double> lower(n, 0.0), upper(n, 1.0), rowLower(m.rows, 1.0), rowUpper(m.rows, kCbcInfinity);
    if (count > 0)
        rowLower[m.rows - 1] = rowUpper[m.rows - 1] = count;
    Cbc_Model *model = Cbc_newModel();
    Cbc_loadProblem(model, n, m.rows, m.starts.data(), m.index.data(), m.value.data(), lower.data(), upper.data(),
                    objective.data(), rowLower.data(), rowUpper.data());
    for (int j = 0; j < n; ++j)
        Cbc_setInteger(model, j);
    Cbc_setLogLevel(model, 0);
    // Costs are whole numbers: a gap below one proves the best.
    Cbc_setAllowableGap(model, 0.5);
    Cbc_setAllowableFractionGap(model, 0.0);
    Cbc_setParameter(model, "timeMode", "elapsed"); // the clock the caller's budget is on
    Cbc_setMaximumSeconds(model, std::max(0.001, seconds));
    if (nodeLimit > 0)
        Cbc_setMaximumNodes(model, static_cast<int>(std::min<long>(nodeLimit, 1 << 30)));
    Cbc_setCutoff(model, cutoff);
    {
        // The solver's command-line layer keeps its settings in static tables.
        static std::mutex one;
        const std::lock_guard<std::mutex> lock(one);
        Cbc_solve(model);
    }
    std::vector<int> columns;
    if (const double *best = Cbc_bestSolution(model))
        for (int j = 0; j < n; ++j)
            if (best[j] > 0.5)
                columns.push_back(j);
    proven = Cbc_isProvenOptimal(model) || Cbc_isProvenInfeasible(model);
    Cbc_deleteModel(model);
    return columns;
}

} // namespace

// CBC on the whole problem, below the best cover found: the fewest columns,
// or the fewest literals among covers of the phase's fewest columns. Within
// what is left of the budget and the node limit.
void Search::HandToCbc()
{
    const PhaseState &phase = *m_phase;
    const int n = static_cast<int>(m_p.columns.size());
    std::vector<double> objective(n, 1.0);
    double cutoff = KeyColumns(m_best) - 0.5;
    int count = 0;
    if (!phase.ColumnsOnly()) {
        for (int j = 0; j < n; ++j)
            objective[j] = m_p.literals[j];
        count = phase.fewestColumns;
        cutoff = KeyColumns(m_best) > count ? kCbcInfinity : KeyLiterals(m_best) - 0.5;
    }
    const double seconds = std::chrono::duration<double>(m_deadline - std::chrono::steady_clock::now()).count();
    bool proven = false;
    ++m_stats.cbcCalls;
    const std::vector<int> cover =
        CbcCover(m_p, objective, count, cutoff, seconds, m_cbcNodes, proven);
    if (!cover.empty())
        Record(CostOf(cover), cover, {});
    if (!proven)
        m_timedOut = true;
}

CoverSolution SolveMinimumCoverMip(const CoverProblem &problem, CoverCost bound, std::chrono::milliseconds budget)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + budget;
    auto secondsLeft = [&] { return std::chrono::duration<double>(deadline - Clock::now()).count(); };
    const int n = static_cast<int>(problem.columns.size());
    CoverSolution s;
    // The fewest columns first: a cover with literals under the bound's may have as many.
    const int most = bound.columns - (bound.literals > 0 ? 0 : 1);
    bool proven = false;
    const std::vector<int> first = CbcCover(problem, std::vector<double>(n, 1.0), 0, most + 0.5, secondsLeft(), 0, proven);
    s.proven = proven;
    s.stats.cbcCalls = 1;
    if (first.empty())
        return s;
    const int count = static_cast<int>(first.size());
    // Then the fewest literals among covers of exactly that many columns.
    std::vector<double> literals(problem.literals.begin(), problem.literals.end());
    double cutoff = kCbcInfinity;
    if (count == bound.columns)
        cutoff = bound.literals - 0.5;
    std::vector<int> second = first;
    if (proven) {
        second = CbcCover(problem, literals, count, cutoff, secondsLeft(), 0, proven);
        ++s.stats.cbcCalls;
    }
    s.proven = s.proven && proven;
    if (second.empty())
        second = first;
    CoverCost cost;
    for (int j : second) {
        ++cost.columns;
        cost.literals += problem.literals[j];
    }
    if (cost < bound) {
        s.found = true;
        s.columns = std::move(second);
        s.cost = cost;
    }
    return s;
}

} // namespace quintora
