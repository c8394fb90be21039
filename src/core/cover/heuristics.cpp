/*
 * Builds covers of a node's rows by heuristics: a greedy choice by reduced weights, a rounding of
 * a relaxation's column values, and a weighted local search that looks for covers of fewer and
 * fewer columns. The greedy and rounded covers both pass through DropRedundant, which walks
 * columns in a given order and drops each whose rows are all covered more than once, keeping the
 * row counts it is handed current. The greedy cover then swaps each kept column for one with fewer
 * literals that covers the rows only it covers. LocalSearch keeps its set in LocalSet, whose row
 * counts, uncovered rows and column scores Put and Take update step by step, and reports each
 * cover through a callback. Columns are local indices inside; the covers returned hold the node's
 * own column indices from `d.columns`, while DropRedundant returns local ones.
 */
#include "heuristics.h"

#include "indexedset.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace quintora {

// Keeps each column of `order` that covers a row counted only once; a dropped column's rows are
// uncounted in `times` at once, so later columns see it gone and the caller is left the counts of
// the kept set. A column with no rows is dropped. Example: counts r0:2, r1:1; column A on r0 alone
// is dropped (r0 falls to 1), then B on r0 is kept.
std::vector<int> DropRedundant(const NodeData &d, const std::vector<int> &order, std::array<int, kMaxRows> &times)
{
    std::vector<int> kept;
    for (int j : order) {
        bool redundant = true;
        // The scan stops at the first row only one counted column covers.
        for (int i = d.colStart[j]; i < d.colStart[j + 1] && redundant; ++i)
            redundant = times[d.colRows[i]] > 1;
        if (redundant) {
            for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
                --times[d.colRows[i]];
        } else {
            kept.push_back(j);
        }
    }
    return kept;
}

namespace {

// The columns (local indices) the greedy choice takes, in their order; none
// when a row is left that no column covers.
std::optional<std::vector<int>> GreedyPicks(const NodeData &d, const CoverProblem &p, const std::vector<double> &weight,
                                            const Multipliers &u, double lambda)
{
    const int n = static_cast<int>(d.columns.size());
    std::vector<int> fresh(n);
    std::vector<double> gain(n);
    for (int j = 0; j < n; ++j) {
        fresh[j] = d.ColumnCount(j);
        // The reduced weight: the column's weight plus the cardinality multiplier, less the
        // multipliers of its rows; each row's multiplier is given back once the row is covered.
        double g = weight[j] + lambda;
        for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
            g -= u[d.colRows[i]];
        gain[j] = g;
    }
    auto literals = [&](int j) { return p.literals[d.columns[j]]; };
    RowSet left = d.rows;
    std::vector<int> picked;
    while (left.any()) {
        int bestJ = -1;
        double bestScore = 0;
        for (int j = 0; j < n; ++j) {
            if (fresh[j] == 0)
                continue;
            // The lowest score wins. A positive reduced weight is spread over the new rows (2 over
            // 4 rows scores 0.5), a negative one is scaled by them (-1 over 3 rows scores -3), so
            // more new rows always help; near ties go to fewer literals, then more new rows.
            const double score = gain[j] > 0 ? gain[j] / fresh[j] : gain[j] * fresh[j];
            if (bestJ < 0 || score < bestScore - kTieTolerance
                || (score < bestScore + kTieTolerance
                    && (literals(j) < literals(bestJ) || (literals(j) == literals(bestJ) && fresh[j] > fresh[bestJ])))) {
                bestJ = j;
                bestScore = score;
            }
        }
        // Rows are left, yet no column covers any of them.
        if (bestJ < 0)
            return std::nullopt;
        picked.push_back(bestJ);
        (d.covers[bestJ] & left).forEach([&](int r) {
            for (int i = d.rowStart[r]; i < d.rowStart[r + 1]; ++i) {
                --fresh[d.rowCols[i]];
                gain[d.rowCols[i]] += u[r];
            }
        });
        left = left & ~d.covers[bestJ];
    }
    return picked;
}

} // namespace

std::optional<std::vector<int>> GreedyCover(const NodeData &d, const CoverProblem &p, const std::vector<double> &weight,
                                            const Multipliers &u, double lambda)
{
    std::optional<std::vector<int>> taken = GreedyPicks(d, p, weight, u, lambda);
    if (!taken)
        return std::nullopt;
    std::vector<int> &picked = *taken;
    const int n = static_cast<int>(d.columns.size());
    auto literals = [&](int j) { return p.literals[d.columns[j]]; };
    // How many picked columns cover each row; DropRedundant and the swaps below keep it current.
    std::array<int, kMaxRows> times{};
    for (int j : picked)
        for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
            ++times[d.colRows[i]];
    // Redundant columns go, those with the most literals first.
    std::stable_sort(picked.begin(), picked.end(), [&](int a, int b) { return literals(a) > literals(b); });
    std::vector<bool> in(n, false);
    for (int j : DropRedundant(d, picked, times))
        in[j] = true;
    for (int j : picked) {
        if (!in[j])
            continue;
        // The rows only j covers: any column that replaces j must cover all of them.
        RowSet own;
        for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
            if (times[d.colRows[i]] == 1)
                own.set(d.colRows[i]);
        const int first = own.first();
        if (first < 0) { // an earlier swap covered all its rows
            in[j] = false;
            for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
                --times[d.colRows[i]];
            continue;
        }
        int swap = -1;
        // Any column covering `own` covers its lowest row, so only that row's columns are tried;
        // each must have fewer literals than the best so far, so the one with the fewest wins, the
        // first among equals.
        for (int i = d.rowStart[first]; i < d.rowStart[first + 1]; ++i) {
            const int k = d.rowCols[i];
            if (!in[k] && literals(k) < literals(swap < 0 ? j : swap) && own.isSubsetOf(d.covers[k]))
                swap = k;
        }
        // The new column may cover rows of columns not yet visited; the updated counts let the
        // check above drop those later.
        if (swap >= 0) {
            in[j] = false;
            in[swap] = true;
            for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
                --times[d.colRows[i]];
            for (int i = d.colStart[swap]; i < d.colStart[swap + 1]; ++i)
                ++times[d.colRows[i]];
        }
    }
    std::vector<int> cover;
    // Local index order, turned into the node's column indices.
    for (int j = 0; j < n; ++j)
        if (in[j])
            cover.push_back(d.columns[j]);
    return cover;
}

std::vector<int> RoundedCover(const NodeData &d, const std::vector<double> &values)
{
    const int n = static_cast<int>(d.columns.size());
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Highest values first, ties in index order; a column is taken only when it covers a row still
    // left.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[a] > values[b]; });
    RowSet left = d.rows;
    std::vector<int> picked;
    for (int j : order) {
        if (left.none())
            break;
        if ((d.covers[j] & left).any()) {
            picked.push_back(j);
            left = left & ~d.covers[j];
        }
    }
    std::array<int, kMaxRows> times{};
    for (int j : picked)
        d.covers[j].forEach([&](int r) { ++times[r]; });
    // Reversed, so DropRedundant tries the last-taken, lowest-valued columns first.
    std::reverse(picked.begin(), picked.end());
    std::vector<int> cover;
    for (int j : DropRedundant(d, picked, times))
        cover.push_back(d.columns[j]);
    return cover;
}

namespace {

// The local search's set of columns, with each row's count of its columns
// covering it, the rows none covers, and each column's score: in the set,
// minus the weight of the rows only it covers; out of it, the weight of the
// uncovered rows it would cover.
class LocalSet {
public:
    // Every column starts in the set and every row weighs one; `uncovered` starts empty.
    explicit LocalSet(const NodeData &d)
        : d(d), n(static_cast<int>(d.columns.size())), score(n, 0), age(n, 0), in(n, 1), members(n)
    {
        weight.fill(1);
        std::iota(members.begin(), members.end(), 0);
        for (int j = 0; j < n; ++j)
            for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
                ++times[d.colRows[i]];
        for (int j = 0; j < n; ++j)
            for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i)
                if (times[d.colRows[i]] == 1)
                    score[j] -= weight[d.colRows[i]];
    }

    // A row that becomes covered stops counting for the other columns on it, which are out of the
    // set; a row now covered twice relieves its former sole member. j's own score, untouched by
    // the loops, still sums the weights of the rows only j now covers, so negating it gives its
    // score as a member.
    void Put(int j)
    {
        in[j] = 1;
        members.push_back(j);
        for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i) {
            const int r = d.colRows[i];
            const long w = weight[r];
            if (++times[r] == 1) {
                uncovered.Erase(r);
                for (int k = d.rowStart[r]; k < d.rowStart[r + 1]; ++k)
                    if (d.rowCols[k] != j)
                        score[d.rowCols[k]] -= w;
            } else if (times[r] == 2) {
                for (int k = d.rowStart[r]; k < d.rowStart[r + 1]; ++k)
                    if (in[d.rowCols[k]] && d.rowCols[k] != j)
                        score[d.rowCols[k]] += w;
            }
        }
        score[j] = -score[j];
    }

    // The mirror of Put: j's member score is minus the rows only it covered, which are now
    // uncovered, so negating it gives the weight it would cover; a row left with one member
    // charges that member.
    void Take(int j)
    {
        in[j] = 0;
        std::erase(members, j);
        for (int i = d.colStart[j]; i < d.colStart[j + 1]; ++i) {
            const int r = d.colRows[i];
            const long w = weight[r];
            if (--times[r] == 0) {
                uncovered.Insert(r);
                for (int k = d.rowStart[r]; k < d.rowStart[r + 1]; ++k)
                    if (d.rowCols[k] != j)
                        score[d.rowCols[k]] += w;
            } else if (times[r] == 1) {
                for (int k = d.rowStart[r]; k < d.rowStart[r + 1]; ++k)
                    if (in[d.rowCols[k]])
                        score[d.rowCols[k]] -= w;
            }
        }
        score[j] = -score[j];
    }

    // Whether column a is a better choice than b (-1: none yet): the higher
    // score, the longest untouched among equals.
    bool Better(int a, int b) const { return b < 0 || score[a] > score[b] || (score[a] == score[b] && age[a] < age[b]); }

    // The member whose leaving costs least, other than `keep`.
    int Leaving(int keep) const
    {
        int best = -1;
        for (int j : members)
            if (j != keep && Better(j, best))
                best = j;
        return best;
    }

    // Each uncovered row weighs one more.
    void Weigh()
    {
        // No member covers an uncovered row, so each added point goes to a column out of the set
        // that would cover it.
        for (int q : uncovered.Members()) {
            ++weight[q];
            for (int k = d.rowStart[q]; k < d.rowStart[q + 1]; ++k)
                ++score[d.rowCols[k]];
        }
    }

    const NodeData &d;
    const int n;
    std::array<int, kMaxRows> times{};
    std::array<long, kMaxRows> weight;
    IndexedSet uncovered{kMaxRows};
    std::vector<long> score, age;
    std::vector<char> in;
    std::vector<int> members;

private:
};

} // namespace

// Looks for covers of `target` columns, then of one fewer each time one is found, down to `floor`
// and never below 1. It does nothing when `target` is under either, or when the node has no more
// columns than `target`. The set is first cut to `target` by dropping the cheapest members; each
// step then drops one and adds one, so its size stays put.
void LocalSearch(const NodeData &d, int target, int floor, long steps, uint32_t seed,
                 const std::function<void(const std::vector<int> &)> &found)
{
    if (target < floor || target < 1 || static_cast<int>(d.columns.size()) <= target)
        return;
    LocalSet set(d);
    std::mt19937 random(seed);
    int added = -1;
    while (static_cast<int>(set.members.size()) > target)
        set.Take(set.Leaving(-1));
    for (long step = 1; step <= steps; ++step) {
        if (set.uncovered.Empty()) {
            std::vector<int> cover;
            for (int j : set.members)
                cover.push_back(d.columns[j]);
            found(cover);
            // The cheapest member leaves, so the next steps look for a cover of one column fewer.
            if (--target < floor || target < 1)
                return;
            set.Take(set.Leaving(-1));
            continue;
        }
        // The column just added may not leave at once, unless it is the only member, so a step
        // does not undo the last.
        const int out = set.Leaving(set.members.size() > 1 ? added : -1);
        set.Take(out);
        set.age[out] = step;
        // Seeded by `seed`, so the same seed on the same node repeats the run.
        const int r = set.uncovered.Members()[random() % set.uncovered.Size()];
        int best = -1;
        for (int k = d.rowStart[r]; k < d.rowStart[r + 1]; ++k) {
            const int j = d.rowCols[k];
            if (j != out && set.Better(j, best))
                best = j;
        }
        // Only the column just taken out covers r, so it goes back in.
        if (best < 0)
            best = out;
        set.Put(best);
        set.age[best] = step;
        added = best;
        // Rows that stay uncovered grow heavier, raising the scores of the columns that would
        // cover them in later steps.
        set.Weigh();
    }
}

} // namespace quintora
