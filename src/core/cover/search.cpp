#include "search.h"

#include "branching.h"
#include "heuristics.h"

#include <numeric>

namespace quintora {

Search::Search(const CoverProblem &p, CoverCost bound, std::chrono::milliseconds budget, long nodeLimit,
               const SearchOptions &options, const Tuning &tuning)
    : m_p(p), m_options(options), m_tuning(tuning), m_manySymmetries(ManySymmetries(p)), m_budget(budget),
      m_nodeLimit(nodeLimit), m_cbcNodes(nodeLimit > 0 ? nodeLimit : 0),
      m_deadline(std::chrono::steady_clock::now() + budget), m_best(Key(bound))
{
}

// A walk from the phase's root, with the function's symmetries or without.
void Search::Walk(long cap, bool symmetric)
{
    m_phase->walk = WalkState{cap, 0, false, symmetric};
    auto root = std::make_unique<NodeState>();
    root->rows = m_p.rows;
    root->columns.resize(m_p.columns.size());
    std::iota(root->columns.begin(), root->columns.end(), 0);
    std::vector<int> chosen;
    root->chosen = &chosen;
    if (symmetric) {
        root->group.resize(m_symmetries->size());
        std::iota(root->group.begin(), root->group.end(), 0);
    }
    Node(std::move(root));
}

// One node of the search. When columns are fixed by reduced weight, the node
// starts over on what is left in a loop rather than a call, so that the
// search goes no deeper than the columns of a cover. Its state is on the
// heap, as is all the rest of a node's bulk: the frames that stay on the
// stack while the children are searched stay small.
void Search::Node(std::unique_ptr<NodeState> s)
{
    const size_t chosenAtEntry = s->chosen->size();
    while (Step(*s))
        s->root = false;
    s->chosen->resize(chosenAtEntry);
}

bool Search::OutOfTime()
{
    // A node costs far more than reading the clock.
    ++m_nodes;
    (m_phase->ColumnsOnly() ? m_stats.columnNodes : m_stats.literalNodes) += 1;
    m_stats.symmetricNodes += m_phase->walk.symmetric;
    if (!m_timedOut && std::chrono::steady_clock::now() >= m_deadline)
        m_timedOut = true;
    if (m_nodeLimit > 0 && m_nodes > m_nodeLimit)
        m_timedOut = true;
    WalkState &walk = m_phase->walk;
    if (m_timedOut || ++walk.nodes > walk.cap)
        walk.stopped = true;
    return walk.stopped;
}

void Search::Record(long key, const std::vector<int> &chosen, const std::vector<int> &more)
{
    if (key >= m_best)
        return;
    m_best = key;
    m_bestColumns = chosen;
    m_bestColumns.insert(m_bestColumns.end(), more.begin(), more.end());
    m_found = true;
}

void Search::RecordHeuristic(const NodeState &s, const std::optional<std::vector<int>> &cover)
{
    if (!cover)
        return;
    const long key = s.cost + CostOf(*cover);
    ++m_stats.heuristicCovers;
    m_stats.heuristicHits += key < m_best;
    Record(key, *s.chosen, *cover);
}

// No cover of at least k more columns can beat the best.
bool Search::Prunes(const NodeState &s, const NodeWork &w, int k) const
{
    return s.cost + k * (kColumnWeight + w.fewestLiterals) >= m_best;
}

// When every better cover takes exactly as many columns as the best, only
// literals can improve: bound them among covers of that many columns, which
// is far stronger than any bound mixing the two.
bool Search::LiteralMode(const NodeWork &w) const
{
    return !m_phase->ColumnsOnly() && w.taken + w.fewestColumns == KeyColumns(m_best);
}

bool Search::LiteralsPrune(const NodeWork &w, double bound) const
{
    return LiteralMode(w) && w.takenLiterals + Ceil(bound) >= KeyLiterals(m_best);
}

// Reduce, bound, try heuristics, fix columns by their reduced weights or
// branch. Returns true when it fixed columns: the node's state then holds
// what is left for it to start over on.
bool Search::Step(NodeState &s)
{
    if (OutOfTime())
        return false;
    NodeWork w;
    if (!ReduceNode(s, w) || !PruneEarly(s, w))
        return false;
    CountBound(s, w);
    // No cover at all has fewer columns than the fewest found at first.
    w.fewestColumns = std::max(Ceil(w.relaxed), m_phase->fewestColumns - w.taken);
    RootHeuristics(s, w);
    if (Prunes(s, w, w.fewestColumns) || !LiteralBound(s, w))
        return false;
    if (FixColumns(s, w))
        return true;
    Branch(s, w);
    return false;
}

// The node's reductions; false when nothing is left to search below it (a
// cover, recorded, or none better).
bool Search::ReduceNode(NodeState &s, NodeWork &w)
{
    NodeData &d = w.d;
    d.rows = s.rows;
    d.columns = std::move(s.columns);
    const bool reduced = Reduce(m_phase->pricing, m_best, d, s.cost, *s.chosen, s.root ? nullptr : &s.settled);
    if (!reduced || d.rows.none()) {
        if (reduced)
            Record(s.cost, *s.chosen, {});
        return false;
    }
    d.Index();
    w.n = static_cast<int>(d.columns.size());
    w.taken = KeyColumns(s.cost);
    w.takenLiterals = KeyLiterals(s.cost);
    w.fewestLiterals = m_phase->ColumnsOnly() ? 0 : m_p.literals[d.columns.front()];
    for (int c : d.columns)
        w.fewestLiterals = std::min(w.fewestLiterals, m_p.literals[c]);
    return true;
}

// The phase's root is kept for the floor from cuts and the longer local
// search; the cheap bounds first. False when they drop the node.
bool Search::PruneEarly(NodeState &s, NodeWork &w)
{
    PhaseState &phase = *m_phase;
    if (s.root && phase.ColumnsOnly()) {
        phase.rootRows = w.d.rows;
        phase.rootColumns = w.d.columns;
        phase.rootChosen = *s.chosen;
    }
    if (phase.ColumnsOnly() && !phase.cutFloorDone && phase.walk.nodes > m_tuning.cutsAfter && CutsMayLift()
        && phase.rootFractions <= m_tuning.mostFractionsForCuts)
        CutFloor();
    return !Prunes(s, w, phase.fewestColumns - w.taken) && s.cost + LowerBound(w.d, phase.pricing) < m_best;
}

// The column count's bound. At the root, subgradient steps first, for the
// greedy covers they lead to; then, as at every other node, the relaxation
// solved exactly, where the steps fall short, but by little. While the
// literals are sought, only at the phase's root, where its reduced weights
// drop the columns that no cover of the fewest columns holds; below it, the
// literals' relaxation, which holds the number of columns, finds the nodes
// without such a cover. Not for a function with many symmetries, whose
// relaxation does not pay.
void Search::CountBound(NodeState &s, NodeWork &w)
{
    NodeData &d = w.d;
    PhaseState &phase = *m_phase;
    w.unit.assign(w.n, 1.0);
    double ignored = 0;
    if (s.root) { // a first cover, so that the relaxation has something to aim at
        static const Multipliers none{};
        RecordHeuristic(s, GreedyCover(d, m_p, w.unit, none, 0));
    }
    LagrangianParams steps;
    steps.weight = &w.unit;
    steps.target = [&] { return KeyColumns(m_best) - w.taken + 1.0; };
    steps.reached = [&](double b) { return Prunes(s, w, Ceil(b)); };
    steps.warm = !s.root;
    steps.steps = s.root ? m_tuning.rootSteps : m_tuning.childSteps;
    if (s.root)
        steps.visit = [&](const Multipliers &u) { RecordHeuristic(s, GreedyCover(d, m_p, w.unit, u, 0)); };
    w.relaxed = Lagrangian(d, steps, m_tuning, s.relax.count, ignored, w.reducedCount);
    // At the root, a cover built greedily under the steps' best multipliers
    // first: on covers with many alike columns it is often the best one.
    if (s.root && !Prunes(s, w, Ceil(w.relaxed)))
        RecordHeuristic(s, GreedyCover(d, m_p, w.unit, s.relax.count, 0));
    const bool countExact = !m_manySymmetries && (phase.ColumnsOnly() || s.root);
    if (!countExact || Prunes(s, w, Ceil(w.relaxed))
        || !(s.root || Prunes(s, w, Ceil(w.relaxed + m_tuning.exactWithin))))
        return;
    Multipliers u = s.relax.count;
    const std::vector<double> *values = nullptr;
    const bool solved = CountRelaxation(s, w, u, values);
    if (!solved && !(phase.countLp && phase.countLp->AboveLimit()))
        return;
    if (values) // none when past the limit, where no rounding can beat the best
        RecordHeuristic(s, RoundedCover(d, *values));
    if (values && s.root && phase.ColumnsOnly())
        phase.rootFractions = DistinctFractions(*values);
    std::vector<double> reducedExact;
    const double bound = BoundAt(d, w.unit, 0, u, ignored, reducedExact);
    if (bound > w.relaxed) {
        w.relaxed = bound;
        s.relax.count = u;
        w.reducedCount = std::move(reducedExact);
    }
}

// The column count's relaxation solved exactly, its duals into `u` and its
// solution into `values`; false when it did not end at an optimum. The first
// solve of the second phase's model, at its root, is the first phase's root
// solve again where that had the same rows and columns and ended well below
// this solve's limit: started cold on the same model, the solver would take
// the same steps to the same end. The model is then built and brought to
// that end only if a later root of the phase needs it. Where the kept solve
// ran past the limit, `values` is left null: the node is dropped by the bound.
// Where nothing was kept, the second phase does without (secondRootColdCount).
bool Search::CountRelaxation(NodeState &s, NodeWork &w, Multipliers &u, const std::vector<double> *&values)
{
    NodeData &d = w.d;
    PhaseState &phase = *m_phase;
    const double limit = Limit([&](int k) { return Prunes(s, w, k); });
    const RootRelaxation &kept = m_rootCount;
    if (m_tuning.keepRootRelaxation && !phase.countLp && !phase.countFromKept && s.root && !phase.ColumnsOnly()
        && kept.kept
        && kept.objective < limit - kKeptRelaxationMargin && kept.rows == d.rows && kept.columns == d.columns) {
        phase.countFromKept = true;
        phase.keptLimit = limit;
        d.rows.forEach([&](int r) { u[r] = kept.u[r]; });
        values = &kept.values;
        ++m_stats.lpReused;
        return true;
    }
    const bool fresh = !phase.countLp;
    if (!phase.ColumnsOnly() && fresh && !phase.countFromKept && !m_tuning.secondRootColdCount)
        return false; // the subgradient steps' bound and reduced weights stand
    // The first phase's root solve is the one the second phase's root takes
    // again: it runs to the end even past the limit, which costs a few steps
    // more where the root is dropped, and saves the second phase its whole
    // cold solve.
    const bool toKeep = m_tuning.keepRootRelaxation && fresh && s.root && phase.ColumnsOnly() && !m_rootCount.kept;
    if (fresh) {
        phase.countLp = std::make_unique<LinearRelaxation>(
            m_p, d.rows, d.columns, std::vector<double>(m_p.columns.size(), 1.0), false, m_tuning.denseRelaxation);
        if (phase.countFromKept) { // the solve the kept one stood for, first
            Multipliers scratch = u;
            double ignored = 0;
            RelaxationStart basis;
            phase.countLp->Solve(kept.rows, kept.columns, 0, scratch, ignored, basis, phase.keptLimit);
            ++m_stats.lpSolves;
        }
    }
    double ignored = 0;
    const bool solved
        = phase.countLp->Solve(d.rows, d.columns, 0, u, ignored, s.relax.countBasis, toKeep ? kNoLimit : limit);
    ++m_stats.lpSolves;
    if (!solved)
        return false;
    values = &phase.countLp->Values();
    if (toKeep) {
        m_rootCount = RootRelaxation{true, d.rows, d.columns, u, *values, 0.0};
        for (double v : *values)
            m_rootCount.objective += v;
        if (m_rootCount.objective >= limit) // where the solve with the limit would have stopped
            values = nullptr;
    }
    return true;
}

// At the root, a greedy cover under the best multipliers, and the local
// search for covers of fewer columns once a phase. Deeper down, a cover
// built greedily seldom beats the one the search is about to reach, and
// costs as much as the rest of the node.
void Search::RootHeuristics(NodeState &s, NodeWork &w)
{
    if (!s.root || Prunes(s, w, w.fewestColumns))
        return;
    RecordHeuristic(s, GreedyCover(w.d, m_p, w.unit, s.relax.count, 0));
    PhaseState &phase = *m_phase;
    if (phase.ColumnsOnly() && !phase.localDone && !Prunes(s, w, w.fewestColumns)) {
        phase.localDone = true;
        LocalSearch(w.d, KeyColumns(m_best) - KeyColumns(s.cost) - 1, w.fewestColumns, m_tuning.localSteps,
                    m_tuning.localSeed, [&](const std::vector<int> &cover) { RecordHeuristic(s, cover); });
    }
}

// Where only literals can improve, their bound among covers of the fewest
// columns: the exact relaxation, which subgradient steps seldom come close
// to here; the steps only when it fails. False when it drops the node.
bool Search::LiteralBound(NodeState &s, NodeWork &w)
{
    if (!LiteralMode(w))
        return true;
    NodeData &d = w.d;
    PhaseState &phase = *m_phase;
    w.literalWeight.resize(w.n);
    for (int j = 0; j < w.n; ++j)
        w.literalWeight[j] = m_p.literals[d.columns[j]];
    if (!phase.literalLp) {
        std::vector<double> all(m_p.literals.begin(), m_p.literals.end());
        phase.literalLp
            = std::make_unique<LinearRelaxation>(m_p, d.rows, d.columns, all, true, m_tuning.denseRelaxation);
    }
    Relaxations &relax = s.relax;
    const bool exact = phase.literalLp->Solve(d.rows, d.columns, w.fewestColumns, relax.literals, relax.cardinality,
                                              relax.literalBasis, Limit([&](int k) { return LiteralsPrune(w, k); }));
    ++m_stats.lpSolves;
    if (exact) {
        w.literalValues = phase.literalLp->Values();
        RecordHeuristic(s, RoundedCover(d, w.literalValues));
    } else if (phase.literalLp->Infeasible()) { // not even a fractional cover of that many columns
        return false;
    }
    if (exact) { // its duals' own bound
        w.relaxedLiterals = BoundAt(d, w.literalWeight, w.fewestColumns, relax.literals, relax.cardinality,
                                    w.reducedLiterals);
    } else {
        // A solve stopped past the limit left its multipliers: the steps
        // start from them, and their bound drops the node at once.
        LagrangianParams steps;
        steps.weight = &w.literalWeight;
        steps.cardinality = w.fewestColumns;
        steps.target = [&] { return KeyLiterals(m_best) - w.takenLiterals + 0.0; };
        steps.reached = [&](double b) { return LiteralsPrune(w, b); };
        steps.warm = relax.literalsWarm || phase.literalLp->AboveLimit();
        steps.steps = s.root ? m_tuning.rootSteps : m_tuning.childSteps;
        w.relaxedLiterals = Lagrangian(d, steps, m_tuning, relax.literals, relax.cardinality, w.reducedLiterals);
    }
    relax.literalsWarm = true;
    w.literalBound = true;
    if (s.root && !LiteralsPrune(w, w.relaxedLiterals))
        RecordHeuristic(s, GreedyCover(d, m_p, w.literalWeight, relax.literals, relax.cardinality));
    return !LiteralsPrune(w, w.relaxedLiterals) && !Prunes(s, w, w.fewestColumns);
}

// A column whose reduced weight would lift a bound past the best cannot be
// in a better cover; one whose absence would is in every better cover.
// True when it fixed some: the node's state is then what is left.
bool Search::FixColumns(NodeState &s, NodeWork &w)
{
    const NodeData &d = w.d;
    std::vector<int> kept, forced;
    const bool useLiterals = w.literalBound && LiteralMode(w);
    for (int j = 0; j < w.n; ++j) {
        const double rc = w.reducedCount[j];
        const double rl = useLiterals ? w.reducedLiterals[j] : 0;
        if ((rc > 0 && Prunes(s, w, Ceil(w.relaxed + rc))) || (rl > 0 && LiteralsPrune(w, w.relaxedLiterals + rl)))
            continue;
        if ((rc < 0 && Prunes(s, w, Ceil(w.relaxed - rc))) || (rl < 0 && LiteralsPrune(w, w.relaxedLiterals - rl)))
            forced.push_back(j);
        kept.push_back(d.columns[j]);
    }
    if (forced.empty() && static_cast<int>(kept.size()) == w.n)
        return false;
    RowSet left = d.rows;
    for (int j : forced) {
        s.chosen->push_back(d.columns[j]);
        s.cost += m_phase->pricing.Cost(d.columns[j]);
        left = left & ~d.covers[j];
    }
    s.rows = left;
    s.settled = {d.rows, d.columns};
    s.columns = std::move(kept);
    return true;
}

// One child per column of the branching row, or, with symmetries, per class
// of its columns that a symmetry keeping the node and the row maps onto each
// other (orbital branching): covers holding any of a class lead to covers
// alike. Later branches leave out the earlier columns, and their classes:
// covers holding any of them were searched there or have a like one that was.
void Search::Branch(NodeState &s, NodeWork &w)
{
    const NodeData &d = w.d;
    const SymmetryGroup *symmetries = m_symmetries ? &*m_symmetries : nullptr;
    if (s.group.size() > 1)
        symmetries->KeepStabilizer(s.group, d);
    const BranchHints hints{w.literalBound ? &w.reducedLiterals : &w.reducedCount, &w.reducedCount, &w.literalValues};
    std::vector<int> orbit;
    const int row = BranchRow(d, hints, m_tuning.branchSlack, symmetries, s.group, orbit);
    const std::vector<int> options = BranchOrder(d, row, hints, m_phase->pricing);
    std::vector<bool> excluded(w.n, false);
    for (int j : options) {
        if (excluded[j])
            continue;
        auto child = std::make_unique<NodeState>();
        for (int k = 0; k < w.n; ++k)
            if (k != j && !excluded[k])
                child->columns.push_back(d.columns[k]);
        child->rows = d.rows & ~d.covers[j];
        child->cost = s.cost + m_phase->pricing.Cost(d.columns[j]);
        child->chosen = s.chosen;
        child->relax = s.relax;
        child->root = false;
        if (s.group.size() > 1)
            child->group = s.group;
        child->settled = {d.rows, d.columns};
        s.chosen->push_back(d.columns[j]);
        Node(std::move(child));
        s.chosen->pop_back();
        for (int k : options)
            if (orbit[k] == orbit[j])
                excluded[k] = true;
        if (m_phase->walk.stopped || Prunes(s, w, w.fewestColumns)
            || (w.literalBound && LiteralsPrune(w, w.relaxedLiterals)))
            break;
    }
}

} // namespace quintora
