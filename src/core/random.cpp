/*
 * Advances the seed once per draw and scales it into range; the clock source reseeds from
 * nanosecond ticks.
 */
#include "random.h"

#include <chrono>

namespace quintora {

uint32_t LcgRandom::Draw(uint32_t n)
{
    m_seed = m_seed * 134775813u + 1u;
    // The high half of seed times n lies in 0..n-1; for seed 2^31 and n 10 the draw is 5.
    return static_cast<uint32_t>((static_cast<uint64_t>(m_seed) * n) >> 32);
}

void ClockRandom::Reseed()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch();
    m_seed = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(ticks).count());
}

} // namespace quintora
