#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/scene/FieldCodecFwd.h"
#include "platform/scene/JsonFwd.h"

namespace crumple::platform {

class CheckContext;
class ApplyContext;

/// A set of the 32 physics layers, for queries. The default holds every layer.
struct LayerMask {
    std::uint32_t bits = 0xffffffffu;

    /// Whether `layer` (0 to 31) is in the set; layers outside that range never are.
    bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (bits >> static_cast<unsigned>(layer)) & 1u;
    }
    /// The set of exactly these layers (0 to 31).
    static LayerMask Of(std::initializer_list<int> layers);

    constexpr bool operator==(const LayerMask&) const = default;
};

/// A mask is written as an array of layer numbers, [8, 9], or as an integer bit mask.
template <>
struct FieldCodec<LayerMask, void> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, LayerMask& out, const ApplyContext& ctx);
};

}  // namespace crumple::platform
