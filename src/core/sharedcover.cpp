// The shared cover of several outputs: the set cover of every output's 1s by
// the prime multi-output implicants, reduced (essential terms, dominated rows
// and columns), split into independent parts and each part handed to the
// exact step, which proves its minimum.
#include "multioutput.h"

#include "cover/cover.h"
#include "cover/tuning.h"
#include "sharedsearch.h"
#include "notation.h"

#include <algorithm>
#include <numeric>

namespace quintora {

namespace {

// The cover table with rows and columns that may leave it.
struct Table {
    std::vector<std::vector<int>> rowsOf; // per column: the rows it covers
    std::vector<std::vector<int>> colsOf; // per row: the columns covering it
    std::vector<int> literals;            // per column
    std::vector<char> rowLive, colLive;
    std::vector<int> taken; // columns every minimum cover holds

    int liveCount(const std::vector<int> &list, const std::vector<char> &live) const
    {
        return int(std::count_if(list.begin(), list.end(), [&](int i) { return live[i]; }));
    }
    // Whether every live element of `a` is in `b` (both sorted).
    static bool Within(const std::vector<int> &a, const std::vector<int> &b, const std::vector<char> &live)
    {
        auto it = b.begin();
        for (int x : a) {
            if (!live[x])
                continue;
            it = std::lower_bound(it, b.end(), x);
            if (it == b.end() || *it != x)
                return false;
        }
        return true;
    }

    void Take(int c)
    {
        taken.push_back(c);
        colLive[c] = 0;
        for (int r : rowsOf[c])
            rowLive[r] = 0;
    }
    // A row only one column covers makes that column essential.
    bool Essentials()
    {
        bool changed = false;
        for (size_t r = 0; r < colsOf.size(); ++r) {
            if (!rowLive[r])
                continue;
            int only = -1, count = 0;
            for (int c : colsOf[r])
                if (colLive[c]) {
                    only = c;
                    ++count;
                }
            if (count == 1) {
                Take(only);
                changed = true;
            }
        }
        return changed;
    }
    // A row whose columns all cover another row too needs nothing of its own.
    // Only rows sharing a column with it can be that other row.
    bool DominatedRows()
    {
        bool changed = false;
        std::vector<int> count(colsOf.size()), seen(colsOf.size(), -1);
        for (size_t r = 0; r < colsOf.size(); ++r)
            count[r] = rowLive[r] ? liveCount(colsOf[r], colLive) : 0;
        for (size_t i = 0; i < colsOf.size(); ++i) {
            if (!rowLive[i])
                continue;
            for (size_t ci = 0; ci < colsOf[i].size() && rowLive[i]; ++ci) {
                const int c = colsOf[i][ci];
                if (!colLive[c])
                    continue;
                for (int j : rowsOf[c]) {
                    if (size_t(j) == i || !rowLive[j] || seen[j] == int(i))
                        continue;
                    seen[j] = int(i);
                    // Row j's columns within row i's: covering j covers i.
                    if ((count[j] < count[i] || (count[j] == count[i] && size_t(j) < i))
                        && Within(colsOf[j], colsOf[i], colLive)) {
                        rowLive[i] = 0;
                        changed = true;
                        break;
                    }
                }
            }
        }
        return changed;
    }
    // A column whose rows another column covers too, with no more literals.
    bool DominatedColumns()
    {
        bool changed = false;
        std::vector<int> count(rowsOf.size());
        for (size_t c = 0; c < rowsOf.size(); ++c)
            count[c] = colLive[c] ? liveCount(rowsOf[c], rowLive) : 0;
        for (size_t a = 0; a < rowsOf.size(); ++a) {
            if (!colLive[a])
                continue;
            int first = -1;
            for (int r : rowsOf[a])
                if (rowLive[r]) {
                    first = r;
                    break;
                }
            if (first < 0) { // covers nothing left
                colLive[a] = 0;
                changed = true;
                continue;
            }
            for (int b : colsOf[first]) {
                if (size_t(b) == a || !colLive[b] || literals[b] > literals[a] || count[b] < count[a])
                    continue;
                const bool tie = count[b] == count[a] && literals[b] == literals[a];
                if ((!tie || size_t(b) < a) && Within(rowsOf[a], rowsOf[b], rowLive)) {
                    colLive[a] = 0;
                    changed = true;
                    break;
                }
            }
        }
        return changed;
    }
    void Reduce()
    {
        while (Essentials() || DominatedRows() || DominatedColumns()) {
        }
    }
};

// The live rows split into parts that share no live column.
std::vector<std::vector<int>> Parts(const Table &t)
{
    std::vector<int> parent(t.colsOf.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](int x) {
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    };
    for (size_t c = 0; c < t.rowsOf.size(); ++c) {
        if (!t.colLive[c])
            continue;
        int first = -1;
        for (int r : t.rowsOf[c])
            if (t.rowLive[r]) {
                if (first < 0)
                    first = r;
                else
                    parent[find(r)] = find(first);
            }
    }
    std::vector<std::vector<int>> parts;
    std::vector<int> partOf(t.colsOf.size(), -1);
    for (size_t r = 0; r < t.colsOf.size(); ++r) {
        if (!t.rowLive[r])
            continue;
        int &p = partOf[find(int(r))];
        if (p < 0) {
            p = int(parts.size());
            parts.emplace_back();
        }
        parts[p].push_back(int(r));
    }
    return parts;
}

// A cover of a part too large for the exact step, by local search.
std::vector<int> LargePartCover(const Table &t, const std::vector<int> &rows)
{
    std::vector<int> local(t.colsOf.size(), -1);
    for (size_t i = 0; i < rows.size(); ++i)
        local[rows[i]] = int(i);
    LargeCoverTable table;
    table.rows = int(rows.size());
    std::vector<int> columnOf;
    for (size_t c = 0; c < t.rowsOf.size(); ++c) {
        if (!t.colLive[c])
            continue;
        std::vector<int> covered;
        for (int r : t.rowsOf[c])
            if (t.rowLive[r] && local[r] >= 0)
                covered.push_back(local[r]);
        if (covered.empty())
            continue;
        table.columns.push_back(std::move(covered));
        table.literals.push_back(t.literals[c]);
        columnOf.push_back(int(c));
    }
    const LargeCoverTuning tuning;
    std::vector<int> chosen;
    for (int j : SearchLargeCover(table, tuning.steps, tuning.seed))
        chosen.push_back(columnOf[j]);
    return chosen;
}

// The exact step on one part; false when it stopped short of its proof.
bool SolvePart(const Table &t, const std::vector<int> &rows, const ExactLimits &limits, std::vector<int> *chosen)
{
    if (rows.size() > size_t(kMaxRows)) {
        const std::vector<int> found = LargePartCover(t, rows);
        chosen->insert(chosen->end(), found.begin(), found.end());
        return false;
    }
    std::vector<int> local(t.colsOf.size(), -1);
    for (size_t i = 0; i < rows.size(); ++i)
        local[rows[i]] = int(i);
    CoverProblem problem;
    std::vector<int> columnOf;
    for (size_t c = 0; c < t.rowsOf.size(); ++c) {
        if (!t.colLive[c])
            continue;
        RowSet set;
        for (int r : t.rowsOf[c])
            if (t.rowLive[r] && local[r] >= 0)
                set.set(local[r]);
        if (set.none())
            continue;
        problem.columns.push_back(set);
        problem.literals.push_back(t.literals[c]);
        problem.rows |= set;
        columnOf.push_back(int(c));
    }
    const CoverSolution s
        = SolveMinimumCover(problem, CoverCost{kMaxRows + 1, 0}, limits.budget, limits.nodes, {}, limits.tuning);
    if (!s.found) { // out of time before any cover
        const std::vector<int> found = LargePartCover(t, rows);
        chosen->insert(chosen->end(), found.begin(), found.end());
        return false;
    }
    for (int j : s.columns)
        chosen->push_back(columnOf[j]);
    return s.proven;
}

} // namespace

SharedCover SolveSharedCover(const std::vector<RowValues> &outputs, int numVar, const VarNames &names,
                             const ExactLimits &limits)
{
    const std::vector<OutputImplicant> primes = MultiOutputPrimes(outputs, numVar);
    const int rows = 1 << numVar;
    // Rows of the cover: each output's 1s.
    std::vector<int> rowId(outputs.size() * rows, -1);
    Table t;
    for (size_t k = 0; k < outputs.size(); ++k)
        for (int r = 0; r < rows; ++r)
            if (outputs[k][r] == ValueOne) {
                rowId[k * rows + r] = int(t.colsOf.size());
                t.colsOf.emplace_back();
            }
    for (size_t c = 0; c < primes.size(); ++c) {
        std::vector<int> covered;
        for (size_t k = 0; k < outputs.size(); ++k) {
            if (!((primes[c].outputs >> k) & 1))
                continue;
            for (int r = 0; r < rows; ++r)
                if (TermCovers(r, primes[c].cube) && rowId[k * rows + r] >= 0)
                    covered.push_back(rowId[k * rows + r]);
        }
        std::sort(covered.begin(), covered.end());
        for (int r : covered)
            t.colsOf[r].push_back(int(c));
        t.rowsOf.push_back(std::move(covered));
        t.literals.push_back(LiteralCount(primes[c].cube, numVar));
    }
    t.rowLive.assign(t.colsOf.size(), 1);
    t.colLive.assign(t.rowsOf.size(), 1);
    t.Reduce();

    SharedCover cover;
    cover.proven = true;
    std::vector<int> chosen = t.taken;
    for (const std::vector<int> &part : Parts(t))
        cover.proven = SolvePart(t, part, limits, &chosen) && cover.proven;
    std::sort(chosen.begin(), chosen.end());

    // Each output takes the chosen terms it needs: in order, a term feeds it
    // unless the others it can take cover its 1s without it.
    std::vector<uint32_t> feeds(chosen.size(), 0);
    for (size_t k = 0; k < outputs.size(); ++k) {
        std::vector<int> count(rows, 0);
        for (size_t i = 0; i < chosen.size(); ++i)
            if ((primes[chosen[i]].outputs >> k) & 1)
                for (int r = 0; r < rows; ++r)
                    count[r] += TermCovers(r, primes[chosen[i]].cube) && outputs[k][r] == ValueOne;
        for (size_t i = 0; i < chosen.size(); ++i) {
            const Pattern p = primes[chosen[i]].cube;
            if (!((primes[chosen[i]].outputs >> k) & 1))
                continue;
            bool needed = false;
            for (int r = 0; r < rows && !needed; ++r)
                needed = TermCovers(r, p) && outputs[k][r] == ValueOne && count[r] == 1;
            if (needed) {
                feeds[i] |= 1u << k;
                continue;
            }
            for (int r = 0; r < rows; ++r)
                count[r] -= TermCovers(r, p) && outputs[k][r] == ValueOne;
        }
    }
    for (size_t i = 0; i < chosen.size(); ++i) {
        const Pattern p = primes[chosen[i]].cube;
        QString fed;
        for (size_t k = 0; k < outputs.size(); ++k)
            fed += (feeds[i] >> k) & 1 ? QLatin1Char('1') : QLatin1Char('0');
        cover.terms.append({PatternText(p, numVar), fed, ProductText(p, numVar, names)});
        cover.literals += LiteralCount(p, numVar);
    }
    return cover;
}

} // namespace quintora
