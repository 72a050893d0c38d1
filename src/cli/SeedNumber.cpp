/*
 * Parses the text as an unsigned 64-bit decimal that must reach its last character, so "", "12x"
 * and "18446744073709551616" all get the message.
 */
#include "cli/SeedNumber.h"

#include <charconv>
#include <cstdint>

namespace crumple::cli {

std::string SeedNumberProblem(const std::string& text) {
    std::uint64_t seed = 0;
    const char* end = text.data() + text.size();
    auto [stop, failure] = std::from_chars(text.data(), end, seed);
    if (!text.empty() && text.front() != '-' && failure == std::errc() && stop == end)
        return {};
    return "a seed is a whole number from 0 to 18446744073709551615, not " + text;
}

}  // namespace crumple::cli
