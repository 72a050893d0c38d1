#pragma once

#include <cstddef>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Vec2.h"
#include "platform/scene/CheckContext.h"
#include "platform/scene/FieldCodecFwd.h"

namespace crumple::platform {

/// Two numbers, [x, y].
template <>
struct FieldCodec<Vec2> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, Vec2& out, const ApplyContext&);
};

/// A fraction that stays within 0 and 1 whatever is written to it (NaN reads as 0), so a
/// caller's rounding or overshoot never draws a bar past its ends.
class UnitFloat {
public:
    constexpr UnitFloat(float value = 0) : value_(Clamp(value)) {}
    constexpr UnitFloat& operator=(float value) {
        value_ = Clamp(value);
        return *this;
    }
    constexpr operator float() const { return value_; }

private:
    static constexpr float Clamp(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }
    float value_;
};

template <>
struct FieldCodec<UnitFloat> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, UnitFloat& out, const ApplyContext&);
};

/// Fails unless `v` is one of the `count` names.
void CheckNamedValue(const nlohmann::json& v, const CheckContext& ctx, const char* const* names,
                     std::size_t count);
/// The place of `v` among the `count` names of a checked value.
std::size_t NamedValueIndex(const nlohmann::json& v, const char* const* names, std::size_t count);

/// Enumerations that data files write by name; `names` lists them in the order of the values.
template <class E, std::size_t N>
struct NamedEnumCodec {
    static void Check(const nlohmann::json& v, const CheckContext& ctx,
                      const char* const (&names)[N]) {
        CheckNamedValue(v, ctx, names, N);
    }
    static void Apply(const nlohmann::json& v, E& out, const char* const (&names)[N]) {
        std::size_t index = NamedValueIndex(v, names, N);
        if (index < N)
            out = static_cast<E>(index);
    }
};

}  // namespace crumple::platform
