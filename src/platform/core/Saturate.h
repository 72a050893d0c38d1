#pragma once

#include <algorithm>
#include <cmath>

namespace crumple::platform {

/// `value` truncated toward zero and held within int's range; not a number gives 0. A plain
/// conversion of a float beyond the range is undefined behaviour.
inline int TruncToInt(float value) {
    if (std::isnan(value))
        return 0;
    constexpr float Limit = 2147483520.0f;  // the largest float below 2^31
    return static_cast<int>(std::clamp(std::trunc(value), -Limit, Limit));
}

}  // namespace crumple::platform
