#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Vec2.h"
#include "platform/scene/CheckContext.h"
#include "platform/scene/FieldCodecFwd.h"

namespace crumple::platform {

/// The pose of an animated element at one moment, relative to its laid-out rectangle.
struct AnimationPose {
    float scale = 1;         ///< about the element's pivot
    float alpha = 1;         ///< multiplies the element's and its children's alpha
    Vec2 position = {0, 0};  ///< offset in reference pixels

    bool operator==(const AnimationPose&) const = default;
};

struct AnimationKey {
    float time = 0;  ///< seconds from the clip's start
    AnimationPose pose;
};

/// A named animation: poses at increasing times, blended linearly between them. A clip holds
/// its last pose when it ends, or starts over when it loops.
struct AnimationClip {
    std::string name;
    bool loop = false;
    std::vector<AnimationKey> keys;

    float Length() const { return keys.empty() ? 0 : keys.back().time; }
    /// The pose `seconds` after the clip started.
    AnimationPose Sample(double seconds) const;
};

/// Written as {"name": "Show", "loop": false, "keys": [{"time": 0, "scale": 0.5, "alpha": 0,
/// "position": [0, 40]}, ...]}; a key leaves out what stays at rest (scale 1, alpha 1, [0, 0]).
template <>
struct FieldCodec<AnimationClip> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, AnimationClip& out, const ApplyContext&);
};

}  // namespace crumple::platform
