#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// Inline readers of values: they need the complete json type.
#include <nlohmann/json.hpp>

namespace crumple::platform {

/// The whole number a JSON value holds, or none when it holds none or one beyond long long.
/// nlohmann keeps integers above the signed range as unsigned; reading those as signed would
/// wrap them (2^64 − 1 to −1), so they are refused before any conversion.
inline std::optional<long long> WholeNumber(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        auto n = v.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
            return std::nullopt;
        return static_cast<long long>(n);
    }
    if (v.is_number_integer())
        return v.get<long long>();
    return std::nullopt;
}

/// Whether a JSON value is a number that stays finite as a float (1e39 would become infinite).
inline bool IsFloatNumber(const nlohmann::json& v) {
    if (!v.is_number())
        return false;
    double d = v.get<double>();
    return std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max();
}

}  // namespace crumple::platform
