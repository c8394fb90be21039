/*
 * Builds, once per solve, the candidates: the patterns of levels 1 to top that cover some row
 * holding 1, in level order with their literal counts. Two compressed index lists are then derived
 * from their covers: rows to the ids covering them, and ids to their rows.
 */
#include "candidates.h"

namespace quintora {

RowSet RowsOf(Pattern p)
{
    RowSet rows;
    // Every subset of the dash bits added to the fixed bits is one covered row.
    const unsigned dashes = p.dashes;
    unsigned sub = 0;
    do {
        rows.set(p.ones | sub);
        // Steps through every subset of dashes in increasing order: with dashes 0b101, sub takes
        // 0, 1, 4, 5 and then wraps to 0, so the loop runs once when there are no dashes.
        sub = (sub - dashes) & dashes;
    } while (sub != 0);
    return rows;
}

CandidateTable::CandidateTable(const SolverState &s)
{
    top = TopLevel(s);
    for (const MintermRec &m : s.Minterms)
        if (m.Value == 1)
            ones.set(m.Index);
    for (int k = 1; k <= top; ++k) {
        levelBegin[k] = static_cast<int>(candidates.size());
        for (int pos = 0; pos < static_cast<int>(s.Levels[k].size()); ++pos) {
            const Pattern p = s.Levels[k][pos];
            const RowSet cover = RowsOf(p) & ones;
            if (cover.any())
                candidates.push_back({k, pos, p, cover, LiteralCount(p, s.NumVar)});
        }
        levelEnd[k] = static_cast<int>(candidates.size());
    }
    // A counting sort: counts per row are shifted one place and then summed, so rowStart[r] to
    // rowStart[r+1] spans row r's ids, and fill places each id in increasing order.
    rowStart.assign(kMaxRows + 1, 0);
    for (const Candidate &c : candidates)
        c.cover.forEach([&](int r) { ++rowStart[r + 1]; });
    for (int r = 0; r < kMaxRows; ++r)
        rowStart[r + 1] += rowStart[r];
    rowIds.assign(rowStart[kMaxRows], 0);
    std::vector<int> fill(rowStart.begin(), rowStart.end() - 1);
    for (size_t id = 0; id < candidates.size(); ++id)
        candidates[id].cover.forEach([&](int r) { rowIds[fill[r]++] = static_cast<uint16_t>(id); });
    idStart.push_back(0);
    for (const Candidate &c : candidates) {
        literals.push_back(static_cast<uint8_t>(c.literals));
        c.cover.forEach([&](int r) { idRows.push_back(static_cast<uint8_t>(r)); });
        idStart.push_back(static_cast<int>(idRows.size()));
    }
}

} // namespace quintora
