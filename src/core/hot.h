// Marks a hot function: where the compiler allows, it is built for
// processors with AVX2, for those with POPCNT and for the rest, and the
// program picks the copy at load time. No copy contracts a multiply and an
// add into one instruction (no FMA), so all compute the same bits.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) \
    && !defined(__SANITIZE_THREAD__)
#define QUINTORA_HOT __attribute__((target_clones("avx2", "popcnt", "default")))
#else
#define QUINTORA_HOT
#endif
