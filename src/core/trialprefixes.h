// The states the trials pass through most often, kept with the draws that
// lead from one to another: internal to the trials (trials.cpp). A state is
// the rows left to cover, so the same picks made in another order lead to
// the same kept state. A trial walks from the first state while its draws
// lead to kept states, taking each pick from there; at the first draw that
// leads nowhere kept, it resumes from the last kept state and goes on
// picking as any trial does. Every trial makes the same draws and the same
// picks as without the kept states: only the work is skipped.
#pragma once

#include "cover/tuning.h"
#include "trialstate.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace quintora {

template <typename CountT>
class TrialPrefixes {
public:
    TrialPrefixes(TrialState<CountT> &trial, const TrialReuse &tuning) : m_trial(trial), m_tuning(tuning) {}

    // A trial begins at the first state.
    void Begin()
    {
        m_product = 1;
        m_live = true;
        if (!m_nodes.empty()) {
            m_node = 0;
            m_live = false;
            return;
        }
        m_trial.Start();
        m_node = Room() ? Add() : -1;
    }

    // The state's pick: the highest count, its level, and how many candidates tie.
    void Best(int &level, int &count, int &tied)
    {
        if (m_node >= 0) {
            const Node &n = m_nodes[m_node];
            level = n.level;
            count = n.count;
            tied = n.tied;
            return;
        }
        m_trial.FindBestCount(level, count);
        tied = m_trial.AllCountsZero(count) ? 0 : m_trial.TiedCandidates(level, count);
    }

    // The candidate the draw q picks among the tied ones, and the state after it.
    int Pick(int level, int count, int tied, uint32_t q)
    {
        m_product *= tied;
        if (m_node >= 0) {
            const Edge edge = m_edges[m_nodes[m_node].edges + q];
            if (edge.node >= 0) {
                m_node = edge.node;
                m_live = false;
                return edge.chosen;
            }
            if (!m_live) {
                const Node &n = m_nodes[m_node];
                m_trial.Resume(m_counts.data() + n.counts, n.kept);
                int ignoredLevel = 0, ignoredCount = 0; // leaves the ties TiedCandidate reads
                m_trial.FindBestCount(ignoredLevel, ignoredCount);
                m_live = true;
            }
        }
        const int chosen = m_trial.TiedCandidate(level, count, q);
        m_trial.MarkMintermsCovered(chosen);
        if (m_node < 0)
            return chosen;
        const int parent = m_node;
        // The same picks in another order lead to the same state.
        const auto known = m_byRows.find(m_trial.Pending());
        if (known != m_byRows.end()) {
            m_node = known->second;
            m_live = false; // the state is the same, but the ties its pick reads are not counted yet
        } else if (m_product <= m_tuning.mostOutcomes && Room()) {
            m_node = Add();
        } else {
            m_node = -1;
            return chosen;
        }
        m_edges[m_nodes[parent].edges + q] = Edge{m_node, chosen};
        return chosen;
    }

    size_t Kept() const { return m_nodes.size(); }

private:
    struct Node {
        int level = 0, count = 0, tied = 0; // the state's pick, as Best gives it
        size_t counts = 0;                   // where its counts are kept
        size_t edges = 0;                    // its draws' states, one a draw
        typename TrialState<CountT>::Kept kept;
    };
    struct Edge {
        int node = -1; // the state the draw leads to, when kept
        int chosen = -1;
    };

    bool Room() const
    {
        const size_t bytes = m_counts.size() * sizeof(CountT) + m_nodes.size() * sizeof(Node)
                             + m_edges.size() * sizeof(Edge);
        return bytes + m_trial.CountsSize() * sizeof(CountT) + sizeof(Node) <= m_tuning.mostBytes;
    }

    // Keeps the trial's state, with its pick.
    int Add()
    {
        Node n;
        m_trial.FindBestCount(n.level, n.count);
        n.tied = m_trial.AllCountsZero(n.count) ? 0 : m_trial.TiedCandidates(n.level, n.count);
        n.counts = m_counts.size();
        m_counts.resize(m_counts.size() + m_trial.CountsSize());
        m_trial.Keep(m_counts.data() + n.counts, n.kept);
        n.edges = m_edges.size();
        m_edges.resize(m_edges.size() + n.tied);
        m_nodes.push_back(n);
        m_byRows.emplace(n.kept.pending, static_cast<int>(m_nodes.size()) - 1);
        return static_cast<int>(m_nodes.size()) - 1;
    }

    TrialState<CountT> &m_trial;
    const TrialReuse m_tuning;
    std::vector<Node> m_nodes;
    std::vector<CountT> m_counts;
    std::vector<Edge> m_edges;
    struct RowsHash {
        size_t operator()(const RowSet &rows) const
        {
            uint64_t h = 0;
            for (uint64_t word : rows.w)
                h = (h ^ word) * 0x9E3779B97F4A7C15ull;
            return static_cast<size_t>(h ^ (h >> 32));
        }
    };
    std::unordered_map<RowSet, int, RowsHash> m_byRows; // each kept state by its rows left
    int m_node = -1;      // the kept state the trial is at, -1 once it has left the tree
    bool m_live = true;   // the trial's own state is that state
    double m_product = 1; // the ties of the trial's picks so far, multiplied
};

} // namespace quintora
