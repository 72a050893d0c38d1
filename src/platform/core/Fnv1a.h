#pragma once

#include <cstddef>
#include <cstdint>

namespace crumple::platform {

/// FNV-1a over 64 bits: quick and the same on every machine, for telling inputs apart (a cache
/// key, a file's checksum, a seed, a determinism check). Never for anything an attacker picks.
class Fnv1a {
public:
    static constexpr std::uint64_t Offset = 0xcbf29ce484222325ull;
    static constexpr std::uint64_t Prime = 0x100000001b3ull;

    explicit Fnv1a(std::uint64_t start = Offset) : hash_(start) {}

    /// Mixes in `size` bytes one at a time.
    Fnv1a& Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash_ = (hash_ ^ bytes[i]) * Prime;
        return *this;
    }
    /// Mixes in a whole 32-bit word at once: quicker, and not the same value as its four bytes.
    Fnv1a& Word(std::uint32_t word) {
        hash_ = (hash_ ^ word) * Prime;
        return *this;
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_;
};

}  // namespace crumple::platform
