#pragma once
// The demo generator's random source: SplitMix64 with our own range reduction, so that a seed
// gives the same numbers with every compiler and standard library (std::*_distribution does
// not promise that).

#include <cstdint>

namespace r14::hostdb {

class DemoRandom
{
public:
    explicit DemoRandom(std::uint64_t seed) : m_state(seed ^ 0x2545F4914F6CDD1DULL) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 <= result < n (n > 0); the modulo bias is irrelevant for demo data.
    int below(int n) { return int(next() % std::uint64_t(n)); }
    bool percent(int p) { return below(100) < p; }
    // A weight in tenths of a kg, lo <= w <= hi (kept whole so sums stay exact).
    int tenths(int lo, int hi) { return lo + below(hi - lo + 1); }

private:
    std::uint64_t m_state;
};

} // namespace r14::hostdb
