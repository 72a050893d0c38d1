/*
 * Expands one 64-bit seed into four 32-bit state words and steps them once per raw draw. Both
 * Range overloads consume these draws, so a result depends on the seed and on every call made
 * since.
 */
#include "platform/core/Random.h"

namespace crumple::platform {

namespace {

// `k` must be 1 to 31, since a shift by 32 would be undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t state = seed;
    std::uint64_t a = SplitMix64(state), b = SplitMix64(state);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::NextU32() {
    std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    // An empty range consumes no draw, so the sequence stays where it was.
    if (maxExclusive <= min)
        return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely for spans that do not divide 2^32.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    // With a span of 10 the limit is 4294967290; the six draws from there up are thrown away and
    // drawn again.
    std::uint64_t draw;
    do {
        draw = NextU32();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    // Dividing by the largest draw, not by 2^32, lets `unit` reach exactly 1.
    double unit = static_cast<double>(NextU32()) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace crumple::platform
