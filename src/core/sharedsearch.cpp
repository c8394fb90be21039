#include "sharedsearch.h"

#include "indexedset.h"

#include <algorithm>
#include <climits>

namespace quintora {

namespace {

// The weighted local search's state: each column's gain (the weight of the
// uncovered rows it would cover) and loss (the weight of the rows only it
// covers, for a chosen column), kept up to date column by column.
class WeightedCover {
public:
    explicit WeightedCover(const LargeCoverTable &t)
        : m_t(t), m_colsOf(t.rows), m_count(t.rows, 0), m_weight(t.rows, 1), m_chosen(t.columns.size(), 0),
          m_gain(t.columns.size(), 0), m_loss(t.columns.size(), 0), m_uncovered(t.rows)
    {
        for (size_t c = 0; c < t.columns.size(); ++c)
            for (int r : t.columns[c]) {
                m_colsOf[r].push_back(int(c));
                ++m_gain[c];
            }
        for (int r = 0; r < t.rows; ++r)
            m_uncovered.Insert(r);
    }

    bool Chosen(int c) const { return m_chosen[c]; }
    bool Covered() const { return m_uncovered.Empty(); }
    int Size() const { return m_size; }
    int Literals() const { return m_literals; }
    int Loss(int c) const { return m_loss[c]; }
    int Gain(int c) const { return m_gain[c]; }
    const std::vector<int> &Uncovered() const { return m_uncovered.Members(); }
    const std::vector<int> &ColumnsOf(int r) const { return m_colsOf[r]; }

    void Add(int c)
    {
        m_chosen[c] = 1;
        ++m_size;
        m_literals += m_t.literals[c];
        for (int r : m_t.columns[c]) {
            if (++m_count[r] == 1) { // newly covered, by c alone
                m_uncovered.Erase(r);
                for (int other : m_colsOf[r])
                    m_gain[other] -= m_weight[r];
                m_loss[c] += m_weight[r];
            } else if (m_count[r] == 2) { // the one that covered it alone no longer does
                m_loss[OtherChosen(r, c)] -= m_weight[r];
            }
        }
    }

    void Remove(int c)
    {
        m_chosen[c] = 0;
        --m_size;
        m_literals -= m_t.literals[c];
        for (int r : m_t.columns[c]) {
            if (--m_count[r] == 0) {
                m_uncovered.Insert(r);
                for (int other : m_colsOf[r])
                    m_gain[other] += m_weight[r];
                m_loss[c] -= m_weight[r];
            } else if (m_count[r] == 1) {
                m_loss[OtherChosen(r, c)] += m_weight[r];
            }
        }
    }

    // Rows left uncovered weigh one more: the search leaves the places it
    // keeps falling back to.
    void Weigh()
    {
        for (int r : m_uncovered.Members()) {
            ++m_weight[r];
            for (int c : m_colsOf[r])
                ++m_gain[c];
        }
    }

private:
    int OtherChosen(int r, int c) const
    {
        for (int other : m_colsOf[r])
            if (other != c && m_chosen[other])
                return other;
        return c;
    }

    const LargeCoverTable &m_t;
    std::vector<std::vector<int>> m_colsOf;
    std::vector<int> m_count, m_weight;
    std::vector<char> m_chosen;
    std::vector<int> m_gain, m_loss;
    IndexedSet m_uncovered;
    int m_size = 0, m_literals = 0;
};

// The chosen column that loses least out, fewer literals kept among equals.
int LeastLoss(const WeightedCover &w, const LargeCoverTable &t, int tabu)
{
    int best = -1;
    for (size_t c = 0; c < t.columns.size(); ++c) {
        if (!w.Chosen(int(c)) || int(c) == tabu)
            continue;
        if (best < 0 || w.Loss(int(c)) < w.Loss(best)
            || (w.Loss(int(c)) == w.Loss(best) && t.literals[c] > t.literals[best]))
            best = int(c);
    }
    return best;
}

// Among the columns through row r, the one that gains most.
int MostGain(const WeightedCover &w, const LargeCoverTable &t, int r, int tabu)
{
    int best = -1;
    for (int c : w.ColumnsOf(r)) {
        if (c == tabu)
            continue;
        if (best < 0 || w.Gain(c) > w.Gain(best) || (w.Gain(c) == w.Gain(best) && t.literals[c] < t.literals[best]))
            best = c;
    }
    return best < 0 ? w.ColumnsOf(r).front() : best;
}

} // namespace

std::vector<int> SearchLargeCover(const LargeCoverTable &t, long steps, uint32_t seed)
{
    WeightedCover w(t);
    // Greedy: the column covering most rows left, fewer literals among equals.
    while (!w.Covered()) {
        int best = -1;
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (!w.Chosen(int(c)) && (best < 0 || w.Gain(int(c)) > w.Gain(best)
                                      || (w.Gain(int(c)) == w.Gain(best) && t.literals[c] < t.literals[best])))
                best = int(c);
        w.Add(best);
    }
    // Columns the others make redundant go, those of most literals first.
    for (int c = LeastLoss(w, t, -1); c >= 0 && w.Loss(c) == 0; c = LeastLoss(w, t, -1))
        w.Remove(c);
    auto snapshot = [&] {
        std::vector<int> cover;
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (w.Chosen(int(c)))
                cover.push_back(int(c));
        return cover;
    };
    std::vector<int> best = snapshot();
    int bestLiterals = w.Literals();
    uint32_t random = seed;
    int added = -1;
    for (long step = 0; step < steps; ++step) {
        if (w.Covered()) {
            if (w.Size() < int(best.size()) || (w.Size() == int(best.size()) && w.Literals() < bestLiterals)) {
                best = snapshot();
                bestLiterals = w.Literals();
            }
            // One column fewer to look for.
            w.Remove(LeastLoss(w, t, -1));
            continue;
        }
        const int out = LeastLoss(w, t, added);
        if (out >= 0)
            w.Remove(out);
        random = random * 1103515245u + 12345u;
        const int r = w.Uncovered()[(random >> 8) % w.Uncovered().size()];
        added = MostGain(w, t, r, out);
        w.Add(added);
        w.Weigh();
    }
    return best;
}

} // namespace quintora
