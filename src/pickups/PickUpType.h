#pragma once

#include <cstdint>

#include "platform/ui/UiCodecs.h"

namespace crumple::pickups {

/// The kinds of pickup and of the upgrades they feed; the value indexes the style's visuals.
enum class PickUpType : std::int32_t {
    Nitro = 0,
    Fix = 1,
    Damage = 2,
    Armor = 3,
    Mine = 4,
    StunBeam = 5
};

/// How many kinds there are: spawn points draw a kind below it.
constexpr int PickUpTypeCount = 6;

}  // namespace crumple::pickups

namespace crumple::platform {

/// Kinds are written by name in scene and template files.
template <>
struct FieldCodec<pickups::PickUpType> {
    static constexpr const char* Names[] = {"Nitro", "Fix", "Damage", "Armor", "Mine", "StunBeam"};
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        NamedEnumCodec<pickups::PickUpType, 6>::Check(v, ctx, Names);
    }
    static void Apply(const nlohmann::json& v, pickups::PickUpType& out, const ApplyContext&) {
        NamedEnumCodec<pickups::PickUpType, 6>::Apply(v, out, Names);
    }
};

}  // namespace crumple::platform

namespace crumple::pickups {

/// The name data files and reports use ("Nitro", "Fix", ..., "StunBeam").
inline const char* PickUpTypeName(PickUpType type) {
    auto index = static_cast<std::int32_t>(type);
    return index >= 0 && index < PickUpTypeCount ? platform::FieldCodec<PickUpType>::Names[index]
                                                 : "Unknown";
}

}  // namespace crumple::pickups
