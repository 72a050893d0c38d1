#pragma once

#include <climits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// The codecs read values inline, so they need the complete json type.
#include <nlohmann/json.hpp>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/CheckContext.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodecFwd.h"
#include "platform/scene/JsonNumber.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"

namespace crumple::platform {

template <>
struct FieldCodec<bool> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        if (!v.is_boolean())
            ctx.Fail("expected true or false");
    }
    static void Apply(const nlohmann::json& v, bool& out, const ApplyContext&) {
        out = v.get<bool>();
    }
};

template <>
struct FieldCodec<int> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        if (!v.is_number_integer())
            ctx.Fail("expected a whole number");
        std::optional<long long> n = WholeNumber(v);
        if (!n || *n < INT_MIN || *n > INT_MAX)
            ctx.Fail("a whole number from " + std::to_string(INT_MIN) + " to " +
                     std::to_string(INT_MAX) + " was expected");
    }
    static void Apply(const nlohmann::json& v, int& out, const ApplyContext&) {
        out = v.get<int>();
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        FieldCodec<int>::Check(v, ctx);
    }
    static void Apply(const nlohmann::json& v, E& out, const ApplyContext&) {
        out = static_cast<E>(v.get<int>());
    }
};

template <>
struct FieldCodec<float> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        if (!v.is_number())
            ctx.Fail("expected a number");
        if (!IsFloatNumber(v))
            ctx.Fail("number out of range");
    }
    static void Apply(const nlohmann::json& v, float& out, const ApplyContext&) {
        out = v.get<float>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        if (!v.is_string())
            ctx.Fail("expected a text");
    }
    static void Apply(const nlohmann::json& v, std::string& out, const ApplyContext&) {
        out = v.get<std::string>();
    }
};

/// The largest coordinate, size or angle a triple may hold, each way: ten kilometres (or
/// degrees) is far beyond any arena, and keeps the voxel and broadphase arithmetic finite.
constexpr double MaxTripleValue = 10000;

/// Three numbers, [x, y, z], each within ±MaxTripleValue.
void CheckTriple(const nlohmann::json& v, const CheckContext& ctx);
Vec3 ReadTriple(const nlohmann::json& v);

template <>
struct FieldCodec<Vec3> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) { CheckTriple(v, ctx); }
    static void Apply(const nlohmann::json& v, Vec3& out, const ApplyContext&) {
        out = ReadTriple(v);
    }
};

/// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<Quat> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) { CheckTriple(v, ctx); }
    static void Apply(const nlohmann::json& v, Quat& out, const ApplyContext&) {
        out = Quat::Euler(ReadTriple(v));
    }
};

/// Checks that a template value names a template whose root object carries a component that
/// `matches`; null values are left to the field's own rules. `typeName` is for the message.
void CheckTemplateRootHas(const nlohmann::json& v, const CheckContext& ctx,
                          bool (*matches)(const Component&), const std::string& typeName);
/// The same for a component on any object of the template.
void CheckTemplateHas(const nlohmann::json& v, const CheckContext& ctx,
                      bool (*matches)(const Component&), const std::string& typeName);

/// Checks that a reference path names an object of the file; returns it for type checks.
const ObjectData& CheckObjectPath(const nlohmann::json& v, const CheckContext& ctx);
/// Whether the object's data holds a component whose type `matches` (given its prototype).
bool HasComponentMatching(const ObjectData& object, bool (*matches)(const Component&));

/// References are '/' paths from a root of the same file, or null for none.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        if (v.is_null())
            return;
        const ObjectData& object = CheckObjectPath(v, ctx);
        if constexpr (std::is_base_of_v<Component, T>) {
            if (!HasComponentMatching(object, [](const Component& c) {
                    return dynamic_cast<const T*>(&c) != nullptr;
                }))
                ctx.Fail("'" + v.get<std::string>() + "' has no component of the expected type");
        }
    }
    static void Apply(const nlohmann::json& v, Ref<T>& out, const ApplyContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        SceneObject* object = ctx.Resolve(v.get<std::string>());
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            out = object ? &object->GetTransform() : nullptr;
        } else {
            out = object ? object->GetComponent<T>() : nullptr;
        }
    }
};

void CheckTemplate(const nlohmann::json& v, const CheckContext& ctx);
void ApplyTemplate(const nlohmann::json& v, TemplateRef& out, const ApplyContext& ctx);

/// Templates are named by their asset name; null for none.
template <>
struct FieldCodec<TemplateRef> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) { CheckTemplate(v, ctx); }
    static void Apply(const nlohmann::json& v, TemplateRef& out, const ApplyContext& ctx) {
        ApplyTemplate(v, out, ctx);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        if (!v.is_array())
            ctx.Fail("expected an array");
        for (std::size_t i = 0; i < v.size(); ++i) {
            FieldCodec<T>::Check(v[i], ctx.At(std::to_string(i)));
        }
    }
    static void Apply(const nlohmann::json& v, std::vector<T>& out, const ApplyContext& ctx) {
        out.clear();
        out.resize(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            FieldCodec<T>::Apply(v[i], out[i], ctx);
    }
};

}  // namespace crumple::platform

namespace crumple::platform {

template <>
struct FieldCodec<std::vector<bool>> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        if (!v.is_array())
            ctx.Fail("expected an array");
        for (std::size_t i = 0; i < v.size(); ++i)
            FieldCodec<bool>::Check(v[i], ctx.At(std::to_string(i)));
    }
    static void Apply(const nlohmann::json& v, std::vector<bool>& out, const ApplyContext&) {
        out.assign(v.begin(), v.end());
    }
};

}  // namespace crumple::platform

#include "platform/core/Color.h"
#include "platform/core/Color32.h"

namespace crumple::platform {

/// Colours are written as [r, g, b] or [r, g, b, a], each 0 to 1.
template <>
struct FieldCodec<Color> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, Color& out, const ApplyContext&);
};

/// 8-bit colours in data files are [r, g, b, a] of whole numbers from 0 to 255.
template <>
struct FieldCodec<Color32> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, Color32& out, const ApplyContext&);
};

}  // namespace crumple::platform
