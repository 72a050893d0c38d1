#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/Random.h"

namespace crumple::pickups {

/// A uniformly chosen element of a collection. Callers never pass an empty one.
class CollectionExtension {
public:
    template <class T>
    static T& GetRandom(std::vector<T>& list, platform::Random& random) {
        return list[Index(list.size(), random)];
    }
    template <class T, std::size_t N>
    static T& GetRandom(std::array<T, N>& array, platform::Random& random) {
        return array[Index(N, random)];
    }

private:
    static std::size_t Index(std::size_t count, platform::Random& random) {
        return static_cast<std::size_t>(random.Range(0, static_cast<int>(count)));
    }
};

}  // namespace crumple::pickups
