// Every limit and threshold of the exact step, in one place, each with what
// it was chosen on. The defaults are the program's; the bench may set a field
// by name to measure another value. Node counts, not the clock, decide, so a
// solve with the same Tuning finds the same cover on any machine.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace quintora {

struct Tuning {
    // --- Bounds

    // The column count's relaxation is solved exactly only where the subgradient
    // steps' bound falls short of pruning by less than this many columns: further
    // off, it seldom prunes and costs more than all the rest of the node.
    double exactWithin = 2.0;

    // Subgradient steps at the root, and at a child, which starts from its
    // parent's multipliers and needs few.
    int rootSteps = 200;
    int childSteps = 40;
    // The steps stop after this many without a better bound, and halve their
    // size every `halveAfter` of those; every `visitEvery` steps the root
    // builds a greedy cover under the multipliers of the moment. Set with the
    // steps themselves; no other values have been measured.
    int stallSteps = 20;
    int halveAfter = 5;
    int visitEvery = 10;
    // The first step's size, and the least gap to the target a step is sized
    // by, so that steps do not vanish once the bound nears it.
    double firstStep = 1.0;
    double leastGap = 0.5;

    // The exact relaxations are solved by DenseDualSimplex, each node's from
    // its parent's tableau, rather than by Clp. Degenerate relaxations have
    // many optimal vertices, and the search goes another way from another
    // one, to a cover of the same cost. Off for seeded runs with trials
    // (ReproducibleLimits), which print what they printed before.
    bool denseRelaxation = true;

    // The second phase's root takes the first phase root's relaxation of the
    // column count again where it can (RootRelaxation) rather than solve it
    // cold. Off only to show, side by side, that the search is the same.
    bool keepRootRelaxation = true;

    // Where there is none to take again (the first phase's root was closed by
    // its subgradient steps, or its relaxation ended too near the new limit),
    // the second phase's root solves the column count's relaxation cold only
    // with this on. On the bench's random functions of 8 variables, 20 a cell,
    // that cold solve took a fifth to a third of the exact step from 50 to
    // 70 % ones, and its reduced weights saved few nodes: 1619 with it, 1631
    // without, over 7 cells (up to a tenth more literal-phase nodes on some
    // cells of the bench's tail, each still faster). On for seeded runs with trials
    // (ReproducibleLimits), which print what they printed before it was off,
    // and to show that taking the relaxation again changes nothing else.
    bool secondRootColdCount = false;

    // The search for the fewest literals (the second phase) gets at least this
    // share of the budget and of the node limit, past them where the first
    // phase left less. Where the first phase stopped at the limits, it searches
    // among covers of as many columns as the best found. On the residue
    // functions of 8 inputs (x mod 9 == 0 and the like), whose first phase
    // takes all of the window's time, it finds covers with the fewest literals
    // CBC proves for that count. 0: none past the limits.
    double literalShare = 0.25;

    // --- The floor from cuts

    // A search for the fewest columns that has not closed after this many nodes
    // gets a floor from its root's relaxation cut down by Gomory's cuts (as does
    // one about to hand over to CBC): on nearly symmetric tables, whose relaxation
    // is often whole or half, that floor is often the best cover's and ends the
    // search at once. Not for a function searched with its symmetries, whose
    // relaxation the cuts do not lift. Up to `cutRounds` rounds of cuts.
    long cutsAfter = 50;
    int cutRounds = 3;

    // Only where the fractional values of the root's relaxation are few distinct
    // ones (halves, thirds), as on nearly symmetric tables, where the cuts lift
    // the floor. Where there are dozens of them, as on dense random tables, a
    // round of cuts lifts the relaxation by a few tenths and costs as much as
    // dozens of nodes. Tried: at most 6 on the nearly symmetric ones, 11 or more
    // on the dense ones.
    int mostFractionsForCuts = 8;

    // --- Heuristics

    // Steps of the local search for covers of fewer columns, over all the column
    // counts it tries: most covers it finds take a few hundred.
    long localSteps = 3000;

    // Its steps once more where the symmetric search has not closed the fewest
    // columns, before CBC: some covers of nearly symmetric tables take tens of
    // thousands.
    long longLocalSteps = 100000;

    // The local search's random choices are seeded, so the result does not vary.
    uint32_t localSeed = 12345;

    // --- Branching

    // Without symmetries, the branching row is the one whose columns' reduced
    // weights are highest on average among the rows with up to this many
    // columns more than the fewest: its children's bounds rise the most, and
    // they close sooner. No other value has been measured.
    int branchSlack = 2;

    // --- Symmetries

    // The most symmetries listed (eight variables permuted, all complemented, is 80640).
    size_t mostSymmetries = 100000;

    // A function with many symmetries that its plain search has not closed in
    // this many nodes is for the symmetric search: of the thousands of such
    // functions tried, those that closed later closed in a few milliseconds.
    long manySymmetriesPlainNodes = 20;

    // With fewer symmetries than this, a search that branches once per class of
    // alike columns branches nearly as often as the plain one, and costs more a
    // node: such a function is searched as one without any.
    size_t fewestSymmetries = 8;

    // --- Functions by runs of weights (runs.h)

    // Fixings of this many variables at most feed a run's floor: more of them
    // seldom raise it, and each needs the minimum of a smaller function.
    int mostFixed = 2;

    // A short plain search closes most runs, no floor needed.
    long quickNodes = 50;

    // The search for a smaller function's minimum stops here; that fixing then
    // adds nothing to the floor.
    long smallerNodes = 20000;
    std::chrono::milliseconds smallerBudget{60000}; // never the limit: the nodes are
};

// Several outputs together: a part of the cover table larger than the rows
// the exact step holds gets a greedy cover, then this many swaps of a local
// search with row weights, from this seed. On the benchmark's random files
// of 8 inputs and 8 outputs the swaps take a few milliseconds and bring the
// greedy cover down by about a tenth.
struct LargeCoverTuning {
    long steps = 20000;
    uint32_t seed = 12345;
};

// The trials keep the states that many of them pass through: a later trial
// that draws the same picks from the start, in any order, takes the kept
// state instead of redoing those picks. A state is kept when the ties of the
// picks that led to it first, multiplied, are at most `mostOutcomes`: then
// about one trial in that many or more comes the same way. The first picks
// cover the most rows and cost the most, so on the benchmark's random
// functions of 8 variables the kept states save a sixth of the picks' work
// where no cell is a don't care and up to nine tenths where many are, for a
// few hundred states a function. 4096 kept more and was slower on functions
// with 70 % ones and no don't cares. Never more than `mostBytes` of them.
struct TrialReuse {
    double mostOutcomes = 256;
    size_t mostBytes = size_t{4} << 20;
};

// A pick takes its rows off the counts by each row's mask of candidates (a
// lane each, in blocks of 32 bytes, each level from a block's start, summed in
// registers) where the masks take at most this many blocks, else by each
// row's list of candidates. The bench's random functions of 8 variables have
// 100 to 200 candidates in 3 to 6 levels, 4 to 12 blocks of byte counts: by
// masks their trials took 3 to 16 % less time, the most at 80 and 90 % ones
// (8 and 12 blocks measured alike). On symmetric functions of 8 variables
// with 420 candidates (16 blocks), whose rows each lie in about 11 of them,
// the masks took 15 % more than the lists.
constexpr int kTrialMaskBlocks = 12;

// The allocator (KeepFreedMemory, memory.h) hands memory freed by a solve
// back to the system only past this much. A thread's own heap gave back what
// the exact step freed, and took the pages back one fault at a time: at 90 %
// ones the exact step in its thread took 9.5 ms a function against 7.0 ms in
// the caller's thread, and as little once its memory was kept. A solve of 8
// variables holds a few megabytes at most.
constexpr size_t kKeptFreeBytes = size_t{64} << 20;
// Blocks up to this size come from the heap, not from a mapping of their own
// (32 MB is the most glibc allows on 64-bit systems).
constexpr size_t kLargestHeapBlock = size_t{32} << 20;

} // namespace quintora
