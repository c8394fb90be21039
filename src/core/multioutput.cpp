#include "multioutput.h"

#include "notation.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace quintora {

namespace {

// A cube's place in the tables below: its dashes, then its fixed bits.
inline size_t CubeIndex(unsigned dashes, unsigned ones, int numVar) { return (size_t(dashes) << numVar) | ones; }

} // namespace

std::vector<OutputImplicant> MultiOutputPrimes(const std::vector<RowValues> &outputs, int numVar)
{
    const unsigned rows = 1u << numVar;
    std::vector<uint32_t> care(rows, 0), on(rows, 0);
    for (size_t k = 0; k < outputs.size(); ++k)
        for (unsigned r = 0; r < rows && r < outputs[k].size(); ++r) {
            if (outputs[k][r] != ValueZero)
                care[r] |= 1u << k;
            if (outputs[k][r] == ValueOne)
                on[r] |= 1u << k;
        }
    // Over every cube: the outputs whose 1s and don't cares hold all its rows,
    // and those with a 1 among them. A cube's values come from the two halves
    // it splits into at its lowest dash, which come before it.
    std::vector<uint32_t> holds(size_t(rows) << numVar, 0), hits(size_t(rows) << numVar, 0);
    for (unsigned dashes = 0; dashes < rows; ++dashes) {
        const unsigned low = dashes & (0u - dashes);
        for (unsigned ones = 0; ones < rows; ++ones) {
            if (ones & dashes)
                continue;
            const size_t at = CubeIndex(dashes, ones, numVar);
            if (!dashes) {
                holds[at] = care[ones];
                hits[at] = on[ones];
                continue;
            }
            const size_t a = CubeIndex(dashes ^ low, ones, numVar), b = CubeIndex(dashes ^ low, ones | low, numVar);
            holds[at] = holds[a] & holds[b];
            hits[at] = hits[a] | hits[b];
        }
    }
    std::vector<OutputImplicant> primes;
    for (unsigned dashes = 0; dashes < rows; ++dashes) {
        for (unsigned ones = 0; ones < rows; ++ones) {
            if (ones & dashes)
                continue;
            const uint32_t s = holds[CubeIndex(dashes, ones, numVar)];
            if (!(s & hits[CubeIndex(dashes, ones, numVar)]))
                continue;
            bool prime = true;
            for (unsigned bit = 1; bit < rows && prime; bit <<= 1)
                if (!(dashes & bit))
                    prime = (s & ~holds[CubeIndex(dashes | bit, ones & ~bit, numVar)]) != 0;
            if (prime)
                primes.push_back({Pattern{uint16_t(ones), uint16_t(dashes)}, s});
        }
    }
    // Larger cubes first, each size in the order of its dashes and fixed bits.
    std::stable_sort(primes.begin(), primes.end(), [](const OutputImplicant &a, const OutputImplicant &b) {
        return std::popcount(unsigned(a.cube.dashes)) > std::popcount(unsigned(b.cube.dashes));
    });
    return primes;
}

} // namespace quintora
