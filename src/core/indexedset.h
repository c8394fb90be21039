// A set of small whole numbers with its members in a list: added at the end,
// taken out by moving the last one into its place, both in constant time. The
// local searches keep their uncovered rows in one and draw from the list.
#pragma once

#include <cstddef>
#include <vector>

namespace quintora {

class IndexedSet {
public:
    explicit IndexedSet(size_t universe) : m_place(universe, -1) {}

    void Insert(int x)
    {
        m_place[x] = static_cast<int>(m_members.size());
        m_members.push_back(x);
    }
    void Erase(int x)
    {
        const int last = m_members.back();
        m_members[m_place[x]] = last;
        m_place[last] = m_place[x];
        m_members.pop_back();
        m_place[x] = -1;
    }
    bool Empty() const { return m_members.empty(); }
    size_t Size() const { return m_members.size(); }
    const std::vector<int> &Members() const { return m_members; }

private:
    std::vector<int> m_members;
    std::vector<int> m_place;
};

} // namespace quintora
