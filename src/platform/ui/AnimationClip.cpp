/*
 * Validates keyframed clips written as JSON, reads them into memory and samples a pose from them
 * at a given moment. Check settles the rules, above all that key times begin at zero or later and
 * do not decrease. Apply then copies the values without testing them again, and Sample counts on
 * that order when it searches for the two keys around a time.
 */
#include "platform/ui/AnimationClip.h"

#include <cmath>

#include "platform/scene/FieldCodec.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::platform {

namespace {

AnimationPose Blend(const AnimationPose& a, const AnimationPose& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {mix(a.scale, b.scale),
            mix(a.alpha, b.alpha),
            {mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)}};
}

// `lastTime` carries the previous key's time from call to call and starts at 0, so a negative
// first time fails too. Equal times pass: two keys at 0.5 make the pose jump at that moment.
void CheckKey(const nlohmann::json& key, const CheckContext& ctx, float& lastTime) {
    if (!key.is_object())
        ctx.Fail("expected a key {\"time\": seconds, \"scale\", \"alpha\", \"position\"}");
    for (const auto& [name, value] : key.items()) {
        CheckContext at = ctx.At(name);
        if (name == "time" || name == "scale" || name == "alpha")
            FieldCodec<float>::Check(value, at);
        else if (name == "position")
            FieldCodec<Vec2>::Check(value, at);
        else
            at.Fail("unknown key field '" + name + "'");
    }
    if (!key.contains("time"))
        ctx.Fail("a key needs a \"time\"");
    float time = key["time"].get<float>();
    if (time < lastTime)
        ctx.At("time").Fail("key times must not decrease");
    if (key.contains("alpha") && (key["alpha"].get<float>() < 0 || key["alpha"].get<float>() > 1))
        ctx.At("alpha").Fail("alpha is a number from 0 to 1");
    lastTime = time;
}

}  // namespace

AnimationPose AnimationClip::Sample(double seconds) const {
    if (keys.empty())
        return {};
    float length = Length();
    // A clip of length 1.5 sampled at 4 s wraps to 1.0, and at exactly 1.5 it is back at its first
    // pose. Length 0 is left out because fmod by zero gives NaN.
    if (loop && length > 0)
        seconds = std::fmod(seconds, static_cast<double>(length));
    float t = static_cast<float>(seconds);
    if (t <= keys.front().time)
        return keys.front().pose;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& a = keys[i - 1];
        const AnimationKey& b = keys[i];
        // The tests before this leave t at or past a.time, so t < b.time means the two times
        // differ and the division is not by zero. Scales 0.5 at time 0 and 1 at time 0.2 give 0.75
        // at t = 0.1.
        if (t < b.time)
            return Blend(a.pose, b.pose, (t - a.time) / (b.time - a.time));
    }
    return keys.back().pose;
}

void FieldCodec<AnimationClip>::Check(const nlohmann::json& v, const CheckContext& ctx) {
    if (!v.is_object())
        ctx.Fail("expected a clip {\"name\", \"loop\", \"keys\"}");
    for (const auto& [name, value] : v.items()) {
        if (name != "name" && name != "loop" && name != "keys")
            ctx.At(name).Fail("unknown clip field '" + name + "'");
    }
    if (!v.contains("name"))
        ctx.Fail("a clip needs a \"name\"");
    FieldCodec<std::string>::Check(v["name"], ctx.At("name"));
    if (v.contains("loop"))
        FieldCodec<bool>::Check(v["loop"], ctx.At("loop"));
    if (!v.contains("keys") || !v["keys"].is_array() || v["keys"].empty())
        ctx.At("keys").Fail("a clip needs at least one key");
    float lastTime = 0;
    for (std::size_t i = 0; i < v["keys"].size(); ++i)
        CheckKey(v["keys"][i], ctx.At("keys").At(std::to_string(i)), lastTime);
}

void FieldCodec<AnimationClip>::Apply(const nlohmann::json& v, AnimationClip& out,
                                      const ApplyContext&) {
    out.name = v["name"].get<std::string>();
    out.loop = v.value("loop", false);
    // Cleared first, so that applying to a clip that already has keys replaces them instead of
    // adding to them.
    out.keys.clear();
    for (const auto& k : v["keys"]) {
        AnimationKey key;
        key.time = k["time"].get<float>();
        key.pose.scale = k.value("scale", 1.0f);
        key.pose.alpha = k.value("alpha", 1.0f);
        if (k.contains("position"))
            key.pose.position = {k["position"][0].get<float>(), k["position"][1].get<float>()};
        out.keys.push_back(key);
    }
}

}  // namespace crumple::platform
