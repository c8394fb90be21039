#include "symmetry.h"

#include <algorithm>
#include <numeric>

namespace quintora {

uint32_t Symmetry::Index() const
{
    uint32_t rank = 0;
    for (int v = 0; v < 8; ++v) {
        int smaller = 0;
        for (int w = v + 1; w < 8; ++w)
            smaller += perm[w] < perm[v];
        rank = rank * (8 - v) + smaller;
    }
    return rank << 8 | mask;
}

Symmetry Symmetry::After(const Symmetry &g) const
{
    Symmetry r;
    for (int v = 0; v < 8; ++v)
        r.perm[v] = perm[g.perm[v]];
    r.mask = static_cast<uint8_t>(Bits(g.mask) ^ mask);
    return r;
}

namespace {

// The symmetries the group is generated from: the transpositions of
// variables (the first SwapCount of them), the transpositions that complement
// both, the complementations of one variable and of all.
int SwapCount(int n) { return n * (n - 1) / 2; }

std::vector<Symmetry> GeneratorCandidates(int n)
{
    std::vector<Symmetry> candidates;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            Symmetry t;
            std::swap(t.perm[i], t.perm[j]);
            candidates.push_back(t);
        }
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            Symmetry t;
            std::swap(t.perm[i], t.perm[j]);
            t.mask = static_cast<uint8_t>((1 << i) | (1 << j));
            candidates.push_back(t);
        }
    for (int i = 0; i < n; ++i) {
        Symmetry t;
        t.mask = static_cast<uint8_t>(1 << i);
        candidates.push_back(t);
    }
    Symmetry all;
    all.mask = static_cast<uint8_t>((1 << n) - 1);
    candidates.push_back(all);
    return candidates;
}

bool HasSymmetryData(const CoverProblem &p)
{
    const int n = p.numVar;
    return n >= 2 && n <= 8 && p.function.size() == (size_t(1) << n) && p.cubes.size() == p.columns.size();
}

bool Keeps(const CoverProblem &p, const Symmetry &g)
{
    for (int x = 0; x < (1 << p.numVar); ++x)
        if (p.function[g.Row(x)] != p.function[x])
            return false;
    return true;
}

// The masks of a fully symmetric function's group: a set closed under
// permuting and under exclusive or. A candidate adds its mask and what that
// set then takes, unless the group would then pass `cap` elements.
std::vector<int> SymmetricMasks(const CoverProblem &p, const std::vector<Symmetry> &candidates, size_t permutations,
                                size_t cap)
{
    const int n = p.numVar;
    std::array<bool, 256> in{};
    in[0] = true;
    std::vector<int> masks{0};
    for (const Symmetry &c : candidates) {
        if (in[c.mask] || !Keeps(p, c))
            continue;
        std::array<bool, 256> more = in;
        std::vector<int> list = masks;
        auto add = [&](int m) {
            if (!more[m]) {
                more[m] = true;
                list.push_back(m);
            }
        };
        add(c.mask);
        for (size_t i = 0; i < list.size(); ++i) {
            for (int k = 0; k < SwapCount(n); ++k)
                add(candidates[k].Bits(list[i]));
            for (size_t j = 0; j <= i; ++j)
                add(list[i] ^ list[j]);
        }
        if (permutations * list.size() > cap)
            continue;
        in = more;
        masks = std::move(list);
    }
    return masks;
}

// The group of a function that every swap of two variables leaves as it is:
// every permutation of the variables, each with every mask of SymmetricMasks.
// The same group as the general closure builds, listed without looking each
// product up.
std::vector<Symmetry> FullySymmetricGroup(const CoverProblem &p, const std::vector<Symmetry> &candidates, size_t cap)
{
    const int n = p.numVar;
    size_t permutations = 1;
    for (int k = 2; k <= n; ++k)
        permutations *= k;
    const std::vector<int> masks = SymmetricMasks(p, candidates, permutations, cap);
    std::vector<Symmetry> group;
    group.reserve(permutations * masks.size());
    Symmetry g;
    do {
        for (int m : masks) {
            g.mask = static_cast<uint8_t>(m);
            group.push_back(g);
        }
    } while (std::next_permutation(g.perm.begin(), g.perm.begin() + n));
    return group;
}

} // namespace

bool HasSymmetries(const CoverProblem &p)
{
    if (!HasSymmetryData(p))
        return false;
    for (const Symmetry &g : GeneratorCandidates(p.numVar))
        if (Keeps(p, g))
            return true;
    return false;
}

bool ManySymmetries(const CoverProblem &p)
{
    if (!HasSymmetryData(p))
        return false;
    const std::vector<Symmetry> candidates = GeneratorCandidates(p.numVar);
    const int swaps = SwapCount(p.numVar);
    const auto kept = std::count_if(candidates.begin(), candidates.begin() + swaps,
                                    [&](const Symmetry &t) { return Keeps(p, t); });
    return 2 * kept >= swaps;
}

std::vector<Symmetry> SymmetriesOf(const CoverProblem &p, size_t cap)
{
    std::vector<Symmetry> group(1);
    if (!HasSymmetryData(p))
        return group;
    auto keeps = [&](const Symmetry &g) { return Keeps(p, g); };
    const std::vector<Symmetry> candidates = GeneratorCandidates(p.numVar);
    if (std::all_of(candidates.begin(), candidates.begin() + SwapCount(p.numVar), keeps))
        return FullySymmetricGroup(p, candidates, cap);
    // A flat set: the group can have tens of thousands of elements, each
    // reached once from every generator.
    std::vector<bool> seen(Symmetry::kCount, false);
    seen[group.front().Index()] = true;
    std::vector<Symmetry> generators;
    for (const Symmetry &c : candidates) {
        if (seen[c.Index()] || !keeps(c))
            continue;
        const size_t closed = group.size();
        generators.push_back(c);
        bool over = false;
        // The group so far is closed under the earlier generators: its
        // elements need only the new one.
        for (size_t i = 0; i < group.size() && !over; ++i) {
            for (size_t k = i < closed ? generators.size() - 1 : 0; k < generators.size(); ++k) {
                const Symmetry e = generators[k].After(group[i]);
                if (!seen[e.Index()]) {
                    seen[e.Index()] = true;
                    group.push_back(e);
                    if (group.size() > cap) {
                        over = true;
                        break;
                    }
                }
            }
        }
        if (over) {
            for (size_t i = closed; i < group.size(); ++i)
                seen[group[i].Index()] = false;
            group.resize(closed);
            generators.pop_back();
        }
    }
    return group;
}

SymmetryGroup::SymmetryGroup(const CoverProblem &p, std::vector<Symmetry> group) : m_p(&p), m_group(std::move(group))
{
    if (m_group.size() > 1) {
        m_cubeColumn.assign(1 << 16, -1);
        for (size_t c = 0; c < p.cubes.size(); ++c)
            m_cubeColumn[p.cubes[c].second << 8 | p.cubes[c].first] = static_cast<int>(c);
    }
}

int SymmetryGroup::MapColumn(const Symmetry &g, int column) const
{
    const auto [ones, dashes] = m_p->cubes[column];
    const int d = g.Bits(dashes);
    const int o = g.Row(ones) & ~d;
    return m_cubeColumn[d << 8 | o];
}

void SymmetryGroup::ColumnClasses(const NodeData &d, const std::vector<int> &group, int row, std::vector<int> &orbit,
                                  RowSet &images) const
{
    const int n = static_cast<int>(d.columns.size());
    orbit.resize(n);
    std::iota(orbit.begin(), orbit.end(), 0);
    std::vector<int> localOf(m_p->columns.size(), -1);
    for (int j = 0; j < n; ++j)
        localOf[d.columns[j]] = j;
    auto find = [&](int j) {
        while (orbit[j] != j)
            j = orbit[j] = orbit[orbit[j]];
        return j;
    };
    for (int i : group) {
        const Symmetry &g = m_group[i];
        const int image = g.Row(row);
        images.set(image);
        if (image != row)
            continue;
        for (int k = d.rowStart[row]; k < d.rowStart[row + 1]; ++k) {
            const int j = d.rowCols[k];
            const int a = find(j), b = find(localOf[MapColumn(g, d.columns[j])]);
            if (a != b)
                orbit[std::max(a, b)] = std::min(a, b);
        }
    }
    for (int j = 0; j < n; ++j)
        orbit[j] = find(j);
}

// Each symmetry maps the problem's rows and columns one to one onto
// themselves, so it keeps a set exactly when it keeps the rest, and the
// smaller one is checked.
void SymmetryGroup::KeepStabilizer(std::vector<int> &group, const NodeData &d) const
{
    const CoverProblem &p = *m_p;
    std::vector<char> in(p.columns.size(), 0);
    for (int c : d.columns)
        in[c] = 1;
    const bool rowsLeft = d.rows.count() * 2 <= p.rows.count();
    const RowSet rows = rowsLeft ? d.rows : p.rows & ~d.rows;
    const bool columnsLeft = d.columns.size() * 2 <= p.columns.size();
    std::vector<int> columns;
    for (size_t c = 0; c < p.columns.size(); ++c)
        if (in[c] == columnsLeft)
            columns.push_back(static_cast<int>(c));
    std::erase_if(group, [&](int i) {
        const Symmetry &g = m_group[i];
        bool keeps = true;
        rows.forEach([&](int r) { keeps = keeps && rows.test(g.Row(r)); });
        for (size_t j = 0; j < columns.size() && keeps; ++j) {
            const int image = MapColumn(g, columns[j]);
            keeps = image >= 0 && in[image] == columnsLeft;
        }
        return !keeps;
    });
}

} // namespace quintora
