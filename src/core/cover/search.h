// The search for a minimum cover: two phases (phases.cpp), each a walk of the
// branch-and-bound tree, plain and then with the function's symmetries, and a
// hand-over to CBC (cbc.cpp) where the walks do not close it. Internal to the
// exact step: the entry points are in cover.h.
#pragma once

#include "relaxation.h"
#include "symmetry.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace quintora {

// One walk of the tree, plain or with symmetries: its nodes against its cap,
// and whether it gave up.
struct WalkState {
    long cap = 0;
    long nodes = 0;
    bool stopped = false;
    bool symmetric = false;
};

// What one phase (the fewest columns, or the fewest literals) knows; made
// afresh for each.
struct PhaseState {
    PhaseState(const CoverProblem &p, bool columnsOnly, int fewestColumns)
        : pricing{&p, columnsOnly}, fewestColumns(fewestColumns)
    {
    }
    Pricing pricing;         // pricing.columnsOnly: covers ranked by their columns alone
    int fewestColumns = 0;   // no cover has fewer columns
    bool symmetric = false;  // at its start, the function had symmetries to search with
    RowSet rootRows;         // the phase's root, after its reductions:
    std::vector<int> rootColumns; // its rows and columns,
    std::vector<int> rootChosen;  // and the columns it forced
    bool cutFloorDone = false; // the root's cut floor is in fewestColumns
    int rootFractions = 0;     // distinct fractional values of the root's relaxation, where solved
    bool localDone = false;    // the phase's local search has run
    std::unique_ptr<LinearRelaxation> countLp, literalLp; // kept from solve to solve
    bool countFromKept = false; // its first count solve was the first phase root's, kept,
    double keptLimit = 0;       // in a solve with this limit
    WalkState walk;

    bool ColumnsOnly() const { return pricing.columnsOnly; }
};

// What a node's bounds found, on the way from its reductions to its branching.
struct NodeWork {
    NodeData d;
    int n = 0;
    int taken = 0, takenLiterals = 0; // of the columns taken above it
    int fewestLiterals = 0;           // of any of its columns, where literals count
    std::vector<double> unit, reducedCount;
    double relaxed = 0;    // the column count's bound
    int fewestColumns = 0; // no cover of its rows has fewer
    std::vector<double> literalWeight, reducedLiterals;
    std::vector<double> literalValues; // the literals' relaxation's solution, when solved
    double relaxedLiterals = 0;
    bool literalBound = false;
};

// The column count's relaxation as the first phase's root solved it. The
// second phase's root most often has the same rows and columns: solved cold
// again there, the relaxation would take as long and end where it did.
struct RootRelaxation {
    bool kept = false;
    RowSet rows;
    std::vector<int> columns;
    Multipliers u{};
    std::vector<double> values;
    double objective = 0;
};

class Search {
public:
    Search(const CoverProblem &p, CoverCost bound, std::chrono::milliseconds budget, long nodeLimit,
           const SearchOptions &options, const Tuning &tuning);
    CoverSolution Run();

private:
    // phases.cpp
    void Phase();
    bool SymmetricWalks();
    bool LongLocalSearch();
    bool CutsMayLift() const;
    void CutFloor();
    long CostOf(const std::vector<int> &columns) const;
    bool LeaveRoomForLiterals();
    // cbc.cpp
    void HandToCbc();
    // search.cpp
    void Walk(long cap, bool symmetric);
    void Node(std::unique_ptr<NodeState> s);
    bool Step(NodeState &s);
    bool ReduceNode(NodeState &s, NodeWork &w);
    bool PruneEarly(NodeState &s, NodeWork &w);
    void CountBound(NodeState &s, NodeWork &w);
    bool CountRelaxation(NodeState &s, NodeWork &w, Multipliers &u, const std::vector<double> *&values);
    void RootHeuristics(NodeState &s, NodeWork &w);
    bool LiteralBound(NodeState &s, NodeWork &w);
    bool FixColumns(NodeState &s, NodeWork &w);
    void Branch(NodeState &s, NodeWork &w);
    bool Prunes(const NodeState &s, const NodeWork &w, int k) const;
    bool LiteralMode(const NodeWork &w) const;
    bool LiteralsPrune(const NodeWork &w, double bound) const;
    bool OutOfTime();
    void Record(long key, const std::vector<int> &chosen, const std::vector<int> &more);
    void RecordHeuristic(const NodeState &s, const std::optional<std::vector<int>> &cover);

    const CoverProblem &m_p;
    const SearchOptions m_options;
    const Tuning m_tuning;
    const bool m_manySymmetries; // no exact relaxation of the column count, a short plain search
    const std::chrono::milliseconds m_budget;
    // Where the search stops: the caller's limits, moved on once for the
    // fewest literals when the first phase left them too little (LeaveRoomForLiterals).
    long m_nodeLimit;
    long m_cbcNodes; // CBC's own node limit, 0 for none
    std::chrono::steady_clock::time_point m_deadline;
    // The function's symmetries, listed once, when first needed; none when
    // too few to search with.
    bool m_symmetriesKnown = false;
    std::optional<SymmetryGroup> m_symmetries;
    long m_best;
    std::vector<int> m_bestColumns;
    bool m_found = false;
    bool m_timedOut = false; // past the budget or the node limit: the best cover is not proven
    long m_nodes = 0;
    SearchStats m_stats;
    std::unique_ptr<PhaseState> m_phase;
    RootRelaxation m_rootCount;
};

} // namespace quintora
