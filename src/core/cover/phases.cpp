// The search's two phases: first the fewest columns, literals aside; then the
// fewest literals among covers of that many columns, which the search then
// knows no cover goes below. Searching both at once spends most of its time
// on literals of covers that later turn out to have a column too many. Each
// phase starts from a fresh PhaseState.
#include "heuristics.h"
#include "search.h"

#include <algorithm>

namespace quintora {

SearchStats &SearchStats::operator+=(const SearchStats &o)
{
    columnNodes += o.columnNodes;
    literalNodes += o.literalNodes;
    symmetricNodes += o.symmetricNodes;
    lpSolves += o.lpSolves;
    lpReused += o.lpReused;
    heuristicCovers += o.heuristicCovers;
    heuristicHits += o.heuristicHits;
    cutFloorLifts += o.cutFloorLifts;
    symmetricSearches += o.symmetricSearches;
    reruns += o.reruns;
    cbcCalls += o.cbcCalls;
    return *this;
}

CoverSolution Search::Run()
{
    const long bound = m_best;
    m_phase = std::make_unique<PhaseState>(m_p, true, m_p.fewestColumns);
    m_best = (KeyColumns(bound) + (KeyLiterals(bound) > 0 ? 1 : 0)) * kColumnWeight;
    Phase();
    const bool cutShort = m_timedOut;
    if (m_found && LeaveRoomForLiterals()) {
        const std::vector<int> first = m_bestColumns;
        m_phase = std::make_unique<PhaseState>(m_p, false, static_cast<int>(first.size()));
        m_found = false;
        m_best = bound;
        Record(CostOf(first), first, {});
        Phase();
    }
    CoverSolution s;
    s.found = m_found;
    s.proven = !cutShort && !m_timedOut;
    s.nodes = m_nodes;
    s.stats = m_stats;
    s.columns = m_bestColumns;
    if (m_found) {
        s.cost.columns = static_cast<int>(m_bestColumns.size());
        for (int c : m_bestColumns)
            s.cost.literals += m_p.literals[c];
        // A first phase cut short may leave a cover of as many columns as
        // the bound's and more literals.
        if (Key(s.cost) >= bound) {
            s.found = false;
            s.columns.clear();
            s.cost = {};
        }
    }
    return s;
}

// The fewest literals get at least a share of the caller's budget and node
// limit, past them where the first phase left less: on hard tables the first
// phase takes all the time, and the cover it ends with often has literals to
// spare that a short literal search removes. Where the first phase was cut
// short, the column count of its best cover is taken as the fewest, unproven:
// the cover is still the best found of that many columns. No limit is ever
// brought nearer, so no cover proven within the caller's limits is lost.
bool Search::LeaveRoomForLiterals()
{
    const double share = m_tuning.literalShare;
    const bool cutShort = m_timedOut;
    if (cutShort && share <= 0)
        return false;
    m_timedOut = false;
    using Clock = std::chrono::steady_clock;
    m_deadline = std::max(m_deadline, Clock::now() + std::chrono::duration_cast<Clock::duration>(m_budget * share));
    if (m_nodeLimit > 0 && share > 0) {
        const long least = std::max(1L, static_cast<long>(m_nodeLimit * share));
        m_nodeLimit = std::max(m_nodeLimit, m_nodes + least);
        if (cutShort) // CBC's nodes are all spent, as the first phase's were
            m_cbcNodes = least;
    }
    return true;
}

long Search::CostOf(const std::vector<int> &columns) const
{
    long cost = 0;
    for (int c : columns)
        cost += m_phase->pricing.Cost(c);
    return cost;
}

// One phase: the plain walk; when it has not closed the problem within its
// nodes, walks with the function's symmetries, if it has any; then the floor
// from cuts, and CBC's branch and cut on the whole problem, below the best
// cover found. Node counts rather than the clock decide, so the result does
// not depend on the machine's speed.
void Search::Phase()
{
    PhaseState &phase = *m_phase;
    // A function with symmetries closes in a few dozen plain nodes or is
    // for the symmetric search. Without any, only CBC is left after the
    // plain search: for the fewest literals the search, its relaxations
    // warm, is the faster of the two on nearly every table; not so for the
    // fewest columns, where a gap between the relaxation and the best
    // cover is closed sooner by CBC's cuts. Once its symmetries are known
    // to be too few to search with, a function counts as one without.
    phase.symmetric = HasSymmetries(m_p) && !(m_symmetriesKnown && m_symmetries->empty());
    const long cap = !phase.symmetric ? (phase.ColumnsOnly() ? m_options.plainNodes : m_options.literalNodes)
                     : m_manySymmetries ? std::min(m_options.symmetricPlainNodes, m_tuning.manySymmetriesPlainNodes)
                                        : m_options.symmetricPlainNodes;
    Walk(cap, false);
    if (!phase.walk.stopped || m_timedOut)
        return;
    if (SymmetricWalks())
        return;
    // Before CBC, the floor it would have to prove, if it was not tried.
    if (phase.ColumnsOnly() && !phase.cutFloorDone && CutsMayLift()) {
        CutFloor();
        if (KeyColumns(m_best) <= phase.fewestColumns)
            return;
    }
    if (!m_options.cbc) {
        m_timedOut = true;
        return;
    }
    HandToCbc();
}

// Not closed by the plain walk: the symmetries of the function, if it has
// any, cut the search down; worth their cost only here. True when a walk with
// them closed the phase (or the time ran out).
bool Search::SymmetricWalks()
{
    if (!m_symmetriesKnown && m_options.symmetricNodes > 0) {
        m_symmetriesKnown = true;
        std::vector<Symmetry> group = SymmetriesOf(m_p, m_tuning.mostSymmetries);
        if (group.size() < m_tuning.fewestSymmetries)
            group.clear();
        m_symmetries.emplace(m_p, std::move(group));
    }
    if (!m_symmetries || m_symmetries->size() <= 1)
        return false;
    PhaseState &phase = *m_phase;
    ++m_stats.symmetricSearches;
    Walk(m_options.symmetricNodes, true);
    if (!phase.walk.stopped || m_timedOut)
        return true;
    // Not closed: a longer local search may yet find a cover of fewer
    // columns, which the symmetric walk then has only to prove.
    if (!phase.ColumnsOnly() || !LongLocalSearch())
        return false;
    ++m_stats.reruns;
    Walk(m_options.symmetricNodes, true);
    return !phase.walk.stopped || m_timedOut;
}

// The local search again, longer, from the phase's root. True when it found
// a cover of fewer columns.
bool Search::LongLocalSearch()
{
    const PhaseState &phase = *m_phase;
    const long before = m_best;
    NodeData root;
    root.rows = phase.rootRows;
    root.columns = phase.rootColumns;
    for (int c : root.columns)
        root.covers.push_back(m_p.columns[c] & root.rows);
    root.Index();
    NodeState at; // what the root had taken
    std::vector<int> chosen = phase.rootChosen;
    at.chosen = &chosen;
    const int taken = static_cast<int>(phase.rootChosen.size());
    at.cost = long(taken) * kColumnWeight;
    LocalSearch(root, KeyColumns(m_best) - taken - 1, phase.fewestColumns - taken, m_tuning.longLocalSteps,
                m_tuning.localSeed, [&](const std::vector<int> &cover) { RecordHeuristic(at, cover); });
    return m_best < before;
}

// Gomory's cuts do not lift the relaxation of a function searched with its
// symmetries; they may once its symmetries have turned out too few.
bool Search::CutsMayLift() const
{
    return !m_phase->symmetric || (m_symmetriesKnown && m_symmetries->empty());
}

// The phase root's floor by cuts, into the phase's fewest columns; once a
// phase. A floor above a cover in hand could only come of the solver's
// rounding, and is not taken.
void Search::CutFloor()
{
    PhaseState &phase = *m_phase;
    phase.cutFloorDone = true;
    const int floor = static_cast<int>(phase.rootChosen.size())
                      + Ceil(CutBound(m_p, phase.rootRows, phase.rootColumns, m_tuning.cutRounds));
    if ((!m_found || floor <= KeyColumns(m_best)) && floor > phase.fewestColumns) {
        phase.fewestColumns = floor;
        ++m_stats.cutFloorLifts;
    }
}

CoverSolution SolveMinimumCover(const CoverProblem &problem, CoverCost bound, std::chrono::milliseconds budget,
                                long nodeLimit, const SearchOptions &options, const Tuning &tuning)
{
    return Search(problem, bound, budget, nodeLimit, options, tuning).Run();
}

} // namespace quintora
