// Where the cover search's trials draw from.
#pragma once

#include <cstdint>

namespace quintora {

// The program's source reseeds from the clock before every draw; tests and
// the command-line tool seed once for reproducible runs.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Reseed() = 0;
    virtual uint32_t Draw(uint32_t n) = 0; // uniform in 0 .. n - 1, n >= 1
};

// The linear congruential generator: seed := seed * 134775813 + 1, and the draw
// is the high half of seed * n. Reseed() keeps the current seed.
class LcgRandom : public RandomSource {
public:
    explicit LcgRandom(uint32_t seed) : m_seed(seed) {}
    void Reseed() override {}
    uint32_t Draw(uint32_t n) override;
    uint32_t Seed() const { return m_seed; }

protected:
    uint32_t m_seed;
};

// The same generator reseeded from a monotonic high-resolution clock before every draw.
class ClockRandom : public LcgRandom {
public:
    ClockRandom() : LcgRandom(0) {}
    void Reseed() override;
};

} // namespace quintora
