// A cover of a table too large for the exact step (several outputs
// together): a greedy cover, then a local search with row weights that looks
// for one column fewer at a time.
#pragma once

#include <cstdint>
#include <vector>

namespace quintora {

struct LargeCoverTable {
    int rows = 0;
    std::vector<std::vector<int>> columns; // the rows each covers, every row in some column
    std::vector<int> literals;
};

// The fewest columns found within `steps` swaps (then the fewest literals
// among covers found of that many), in column order. The search's random
// choices come from `seed`, so the result does not vary.
std::vector<int> SearchLargeCover(const LargeCoverTable &table, long steps, uint32_t seed);

} // namespace quintora
