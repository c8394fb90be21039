// One randomised greedy trial's working state, scanned with vector
// instructions: internal to the trials (trials.cpp), apart so that the
// states many trials pass through (trialprefixes.h) can be kept and resumed.
#pragma once

#include "candidates.h"
#include "cover/tuning.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

// The vector helpers below never cross a library boundary.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace quintora {


// Counting and finding the counts equal to a value, 32 bytes at a time, with
// the compiler's generic vectors (SSE2 everywhere, AVX2 in the copy built for it).
template <typename CountT>
struct CountLanes {
    static constexpr int kPerBlock = 32 / static_cast<int>(sizeof(CountT));
    typedef CountT Block __attribute__((vector_size(32)));
    static constexpr int kBits = 8 * static_cast<int>(sizeof(CountT));
    // One at the bottom of every lane of a 64-bit word.
    static constexpr uint64_t kLaneOnes = sizeof(CountT) == 1 ? 0x0101010101010101ull : 0x0001000100010001ull;

    typedef uint64_t Words __attribute__((vector_size(32)));

    static Block Load(const CountT *counts)
    {
        Block block;
        std::memcpy(&block, counts, sizeof block);
        return block;
    }

    // 1 in every lane equal to c, else 0.
    static Block Ties(const CountT *counts, CountT c) { return (Load(counts) == c) & 1; }

    // Adds up the lanes; their total must fit one lane.
    static uint32_t SumLanes(Block lanes)
    {
        const Words w = reinterpret_cast<Words>(lanes);
        const uint64_t sum = w[0] + w[1] + w[2] + w[3];
        return static_cast<uint32_t>((sum * kLaneOnes) >> (64 - kBits));
    }

    // Ties in a few consecutive blocks, as long as their total fits SumLanes.
    static uint32_t TiesInBlocks(const CountT *counts, CountT c, int blocks)
    {
        Block sum = Ties(counts, c);
        for (int b = 1; b < blocks; ++b)
            sum += Ties(counts + b * kPerBlock, c);
        return SumLanes(sum);
    }

    // The lane of the (q+1)-th tie; the block must hold more than q ties.
    // Without branches, which a random q would mispredict: every lane gets the
    // number of ties up to it, and the lanes where that is at most q are the
    // lanes before the one sought.
    static int NthTie(Block ties, uint32_t q)
    {
        constexpr uint64_t kHigh = kLaneOnes << (kBits - 1);
        const uint64_t atMostQ = ((uint64_t{1} << (kBits - 1)) + q) * kLaneOnes;
        const Words w = reinterpret_cast<Words>(ties);
        uint64_t before = 0;
        int lane = 0;
        for (int i = 0; i < 4; ++i) {
            const uint64_t upTo = w[i] * kLaneOnes; // running sums within the word
            lane += std::popcount((atMostQ - (upTo + before * kLaneOnes)) & kHigh);
            before += upTo >> (64 - kBits);
        }
        return lane;
    }
};

// One trial's working state: a count per candidate, kept current as rows get
// covered. A chosen candidate's own count falls to zero with its rows, which
// takes it out of every later draw. Counts are narrow integers scanned in
// fixed-length blocks, which the compiler turns into vector instructions.
template <typename CountT>
class TrialState {
public:
    explicit TrialState(const CandidateTable &table) : m_table(table)
    {
        m_pending = table.ones;
        // Each level's counts start a block of their own: a scan reads whole
        // blocks that a pick wrote whole (a read across two writes waits for
        // both to reach the cache), and the lanes between levels stay zero,
        // never a tie.
        int places = 0;
        for (int k = 1; k <= table.top; ++k) {
            m_slotBegin[k] = places;
            m_levelBlocks[k] = (table.levelEnd[k] - table.levelBegin[k] + Lanes::kPerBlock - 1) / Lanes::kPerBlock;
            places += m_levelBlocks[k] * Lanes::kPerBlock;
            m_groupTies[k].assign(m_levelBlocks[k] / 4 + 1, 0);
        }
        m_slotOf.resize(table.candidates.size());
        for (int k = 1; k <= table.top; ++k)
            for (int id = table.levelBegin[k]; id < table.levelEnd[k]; ++id)
                m_slotOf[id] = static_cast<uint16_t>(m_slotBegin[k] + id - table.levelBegin[k]);
        m_initialCounts.assign(places, 0);
        for (size_t id = 0; id < table.candidates.size(); ++id)
            m_initialCounts[m_slotOf[id]] = static_cast<CountT>(table.candidates[id].cover.count());
        m_rowSlots.reserve(table.rowIds.size());
        for (uint16_t id : table.rowIds)
            m_rowSlots.push_back(m_slotOf[id]);
        BuildRowMasks();
        m_counts = m_initialCounts;
        for (int k = 1; k <= table.top; ++k)
            for (int id = table.levelBegin[k]; id < table.levelEnd[k]; ++id)
                m_initialMax[k] = std::max<int>(m_initialMax[k], m_initialCounts[m_slotOf[id]]);
    }

    void Start()
    {
        m_pending = m_table.ones;
        m_counts = m_initialCounts;
        m_levelMax = m_initialMax;
    }

    // What a state holds besides its counts, for keeping it and coming back
    // to it later (trialprefixes.h).
    struct Kept {
        RowSet pending;
        std::array<int, kLevelCount> levelMax{};
    };
    size_t CountsSize() const { return m_counts.size(); }
    // The rows left to cover, which decide every count.
    const RowSet &Pending() const { return m_pending; }
    void Keep(CountT *counts, Kept &kept) const
    {
        // By copy_n: a function without candidates has no counts, and memcpy
        // may not be handed the null pointer of an empty vector.
        std::copy_n(m_counts.data(), m_counts.size(), counts);
        kept = {m_pending, m_levelMax};
    }
    void Resume(const CountT *counts, const Kept &kept)
    {
        std::copy_n(counts, m_counts.size(), m_counts.data());
        m_pending = kept.pending;
        m_levelMax = kept.levelMax;
    }

    // The highest count M, and the highest level L holding it. A level's
    // highest count never rises within a trial, so it is only ever lowered.
    void FindBestCount(int &level, int &count)
    {
        count = 0;
        level = 0;
        for (int k = m_table.top; k >= 1; --k) {
            if (m_levelMax[k] <= count) // a lower level must beat it outright
                continue;
            int tied = 0;
            while (m_levelMax[k] > 0 && (tied = CountEqual(k, m_levelMax[k])) == 0)
                --m_levelMax[k];
            if (m_levelMax[k] > count) {
                count = m_levelMax[k];
                level = k;
                m_tied = tied;
            }
        }
    }

    static bool AllCountsZero(int bestCount) { return bestCount == 0; }

    // Counted by FindBestCount for the level and count it returned.
    int TiedCandidates(int, int) const { return m_tied; }

    // The id of the (q+1)-th tied candidate in level order: whole groups of
    // blocks are skipped by the tie counts FindBestCount left, then blocks by
    // their own, then the candidate is picked out of its block.
    int TiedCandidate(int level, int count, uint32_t q) const
    {
        const CountT *counts = m_counts.data();
        const CountT c = static_cast<CountT>(count);
        const uint16_t *groupTies = m_groupTies[level].data();
        int group = 0;
        for (; q >= groupTies[group]; ++group)
            q -= groupTies[group];
        for (int slot = m_slotBegin[level] + group * kGroup;; slot += Lanes::kPerBlock) {
            const typename Lanes::Block ties = Lanes::Ties(counts + slot, c);
            const uint32_t n = Lanes::SumLanes(ties);
            if (q < n)
                return slot + Lanes::NthTie(ties, q) - m_slotBegin[level] + m_table.levelBegin[level];
            q -= n;
        }
    }

    void MarkMintermsCovered(int id)
    {
        if (!m_rowMasks.empty()) {
            SubtractRowMasks(id);
            return;
        }
        CountT *counts = m_counts.data();
        const uint16_t *places = m_rowSlots.data();
        const int *rowStart = m_table.rowStart.data();
        const uint8_t *rows = m_table.idRows.data();
        // The candidate's rows from a list: steadier branches than walking the
        // bits of a row set.
        for (int k = m_table.idStart[id], kEnd = m_table.idStart[id + 1]; k < kEnd; ++k) {
            const int r = rows[k];
            if (!m_pending.test(r))
                continue;
            m_pending.reset(r);
            // Local bounds: a store through a byte pointer may alias anything.
            const int begin = rowStart[r], end = rowStart[r + 1];
            for (int i = begin; i < end; ++i)
                --counts[places[i]];
        }
    }

private:
    using Lanes = CountLanes<CountT>;

    // Blocks are counted in groups of four, whose totals still fit a lane;
    // the last group takes the remaining blocks.
    static constexpr int kGroup = 4 * Lanes::kPerBlock;

    // Few candidates: each row holding 1 gets a 0/1 lane per candidate, and a
    // pick takes its new rows' lanes off the counts two blocks at a time,
    // summed in registers, with no branch per candidate. Many: the lists.
    void BuildRowMasks()
    {
        m_maskBlocks = static_cast<int>((m_initialCounts.size() / Lanes::kPerBlock + 1) / 2 * 2);
        if (m_maskBlocks > kTrialMaskBlocks)
            return;
        m_initialCounts.resize(size_t(m_maskBlocks) * Lanes::kPerBlock, 0);
        m_rowMasks.assign(size_t(kMaxRows) * m_maskBlocks, typename Lanes::Block{});
        for (size_t id = 0; id < m_table.candidates.size(); ++id)
            m_table.candidates[id].cover.forEach([&](int r) {
                m_rowMasks[size_t(r) * m_maskBlocks + m_slotOf[id] / Lanes::kPerBlock][m_slotOf[id] % Lanes::kPerBlock] = 1;
            });
    }

    void SubtractRowMasks(int id)
    {
        using Block = typename Lanes::Block;
        // The candidate's rows still pending, without a branch per row: its
        // rows come from a list as long as its level's cubes.
        int rows[kMaxRows];
        int count = 0;
        const uint8_t *list = m_table.idRows.data();
        for (int k = m_table.idStart[id], kEnd = m_table.idStart[id + 1]; k < kEnd; ++k) {
            rows[count] = list[k];
            count += m_pending.test(list[k]);
        }
        const RowSet &cover = m_table.candidates[id].cover;
        for (int word = 0; word < 4; ++word)
            m_pending.w[word] &= ~cover.w[word];
        CountT *counts = m_counts.data();
        for (int b = 0; b < m_maskBlocks; b += 2) {
            Block a0{}, a1{};
            for (int k = 0; k < count; ++k) {
                const Block *mask = m_rowMasks.data() + size_t(rows[k]) * m_maskBlocks + b;
                a0 += mask[0];
                a1 += mask[1];
            }
            CountT *at = counts + b * Lanes::kPerBlock;
            Store(at, Lanes::Load(at) - a0);
            Store(at + Lanes::kPerBlock, Lanes::Load(at + Lanes::kPerBlock) - a1);
        }
    }
    static void Store(CountT *to, typename Lanes::Block block) { std::memcpy(to, &block, sizeof block); }

    // Also leaves each group's ties for TiedCandidate.
    int CountEqual(int level, int count)
    {
        const CountT c = static_cast<CountT>(count);
        const CountT *counts = m_counts.data() + m_slotBegin[level];
        const int blocks = m_levelBlocks[level];
        uint16_t *groupTies = m_groupTies[level].data();
        uint32_t total = 0;
        int block = 0;
        for (; block + 4 <= blocks; block += 4) {
            const uint32_t n = Lanes::TiesInBlocks(counts + block * Lanes::kPerBlock, c, 4);
            *groupTies++ = static_cast<uint16_t>(n);
            total += n;
        }
        typename Lanes::Block sum{};
        for (; block < blocks; ++block)
            sum += Lanes::Ties(counts + block * Lanes::kPerBlock, c);
        const uint32_t n = Lanes::SumLanes(sum);
        *groupTies = static_cast<uint16_t>(n);
        return static_cast<int>(total + n);
    }

    const CandidateTable &m_table;
    std::vector<CountT> m_initialCounts, m_counts;
    std::array<int, kLevelCount> m_initialMax{}, m_levelMax{};
    std::array<int, kLevelCount> m_slotBegin{}, m_levelBlocks{}; // a level's counts, from a block's start
    std::vector<uint16_t> m_slotOf;   // a candidate's place in the counts
    std::vector<uint16_t> m_rowSlots; // the table's lists of candidates by row, as places
    std::array<std::vector<uint16_t>, kLevelCount> m_groupTies;
    int m_tied = 0;
    RowSet m_pending;
    int m_maskBlocks = 0;
    std::vector<typename Lanes::Block> m_rowMasks; // kMaxRows rows of m_maskBlocks blocks
};

} // namespace quintora
