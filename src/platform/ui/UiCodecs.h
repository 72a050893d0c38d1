#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/FieldCodec.h"

namespace crumple::platform {

/// Two numbers, [x, y].
template <>
struct FieldCodec<Vec2> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            ctx.Fail("expected two numbers [x, y]");
    }
    static void Apply(const nlohmann::json& v, Vec2& out, const ApplyContext&) {
        out = {v[0].get<float>(), v[1].get<float>()};
    }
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
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
            ctx.Fail("expected a number from 0 to 1");
    }
    static void Apply(const nlohmann::json& v, UnitFloat& out, const ApplyContext&) {
        out = v.get<float>();
    }
};

/// Enumerations that data files write by name; `names` lists them in the order of the values.
template <class E, std::size_t N>
struct NamedEnumCodec {
    static void Check(const nlohmann::json& v, const CheckContext& ctx,
                      const char* const (&names)[N]) {
        if (v.is_string()) {
            for (const char* name : names) {
                if (v.get<std::string>() == name)
                    return;
            }
        }
        std::string list;
        for (const char* name : names)
            list += std::string(list.empty() ? "" : ", ") + "\"" + name + "\"";
        ctx.Fail("expected one of " + list);
    }
    static void Apply(const nlohmann::json& v, E& out, const char* const (&names)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            if (v.get<std::string>() == names[i])
                out = static_cast<E>(i);
        }
    }
};

}  // namespace crumple::platform
