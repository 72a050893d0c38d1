#pragma once

#include <cstdint>

namespace crumple::platform {

/// A seeded random source (xoshiro128**). The same seed gives the same draws on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);
    /// A whole number from `min` up to, but not including, `maxExclusive`; `min` when the range
    /// is empty.
    int Range(int min, int maxExclusive);
    /// A number from `min` to `max`, both ends included.
    float Range(float min, float max);
    /// A number from 0 to 1, both ends included.
    float Value() { return Range(0.0f, 1.0f); }
    std::uint32_t NextU32();

private:
    std::uint32_t s_[4] = {};
};

}  // namespace crumple::platform
