// The candidate terms of one solve, fixed across the trials and handed to the
// exact step: the prime implicants of levels 1 and up that cover a row holding 1.
#pragma once

#include "cover/cover.h"
#include "primes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quintora {

// The rows a pattern covers.
RowSet RowsOf(Pattern p);

// The candidates of one Solve, fixed across trials: levels 1 to top, in level
// order, without those that cover no row holding 1 (a count never rises, and a
// zero count is never drawn, so they can take no part).
struct CandidateTable {
    struct Candidate {
        int level;
        int position; // in its level of Levels
        Pattern pattern;
        RowSet cover; // rows holding 1 that it covers
        int literals;
    };
    std::vector<Candidate> candidates; // in level order; the index is the id
    std::vector<uint8_t> literals;     // by id, apart: the trials read it at every pick
    int top = 0;
    RowSet ones;
    std::array<int, kLevelCount> levelBegin{}, levelEnd{};
    std::vector<int> rowStart;      // rows holding 1 -> the ids covering them,
    std::vector<uint16_t> rowIds;   // as compressed lists
    std::vector<int> idStart;       // ids -> the rows holding 1 they cover,
    std::vector<uint8_t> idRows;    // as compressed lists

    explicit CandidateTable(const SolverState &s);
};

} // namespace quintora
