/*
 * Checks and reads the interface's small value types: vectors, fractions and enumerations written
 * by name. A Check must pass before its Apply, which assumes the right JSON kind.
 */
#include "platform/ui/UiCodecs.h"

#include <string>

#include "platform/scene/FieldCodec.h"

namespace crumple::platform {

void FieldCodec<Vec2>::Check(const nlohmann::json& v, const CheckContext& ctx) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        ctx.Fail("expected two numbers [x, y]");
}

void FieldCodec<Vec2>::Apply(const nlohmann::json& v, Vec2& out, const ApplyContext&) {
    out = {v[0].get<float>(), v[1].get<float>()};
}

void FieldCodec<UnitFloat>::Check(const nlohmann::json& v, const CheckContext& ctx) {
    // Both ends are allowed. Compared as doubles, so 1.00000000001 fails instead of rounding to 1
    // as a float.
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
        ctx.Fail("expected a number from 0 to 1");
}

void FieldCodec<UnitFloat>::Apply(const nlohmann::json& v, UnitFloat& out, const ApplyContext&) {
    out = v.get<float>();
}

void CheckNamedValue(const nlohmann::json& v, const CheckContext& ctx, const char* const* names,
                     std::size_t count) {
    if (v.is_string()) {
        for (std::size_t i = 0; i < count; ++i) {
            if (v.get<std::string>() == names[i])
                return;
        }
    }
    // Reached by unknown names and by values that are not text, so both get the list of choices.
    std::string list;
    for (std::size_t i = 0; i < count; ++i)
        list += std::string(list.empty() ? "" : ", ") + "\"" + names[i] + "\"";
    ctx.Fail("expected one of " + list);
}

// Returns `count` when no name matches, which makes NamedEnumCodec leave the value as it was.
std::size_t NamedValueIndex(const nlohmann::json& v, const char* const* names, std::size_t count) {
    std::size_t found = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (v.get<std::string>() == names[i])
            found = i;
    }
    return found;
}

}  // namespace crumple::platform
