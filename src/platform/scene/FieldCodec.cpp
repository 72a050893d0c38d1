/*
 * Checks and converts the JSON forms of triples, object paths, templates and colours. Checks fail
 * through the context before anything is built; the matching read or apply functions run later and
 * index the JSON without testing it again, so they must only get values that passed. Template
 * checks and ApplyTemplate both go through the asset library, whose cache lets them share one
 * loaded copy.
 */
#include "platform/scene/FieldCodec.h"

#include <cmath>

#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneData.h"

namespace crumple::platform {

void CheckTriple(const nlohmann::json& v, const CheckContext& ctx) {
    // The size is tested before the entries, because indexing a const JSON array past its end is
    // undefined.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number())
        ctx.Fail("expected three numbers [x, y, z]");
    for (const auto& n : v) {
        if (!IsFloatNumber(n) || std::abs(n.get<double>()) > MaxTripleValue) {
            ctx.Fail("each of [x, y, z] is a number from -" +
                     std::to_string(static_cast<int>(MaxTripleValue)) + " to " +
                     std::to_string(static_cast<int>(MaxTripleValue)));
        }
    }
}

// Needs a value that CheckTriple has accepted.
Vec3 ReadTriple(const nlohmann::json& v) {
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Null is not a string and fails here, so a caller that allows null must handle it first. The
// object is returned so that its components can be checked too.
const ObjectData& CheckObjectPath(const nlohmann::json& v, const CheckContext& ctx) {
    if (!v.is_string())
        ctx.Fail("expected a path such as \"Car/Body\", or null");
    const ObjectData* object = ctx.Data().Resolve(v.get<std::string>());
    if (!object)
        ctx.Fail("no object at path '" + v.get<std::string>() + "'");
    return *object;
}

bool HasComponentMatching(const ObjectData& object, bool (*matches)(const Component&)) {
    for (const auto& c : object.components) {
        // Nothing is built yet, so the type's prototype stands in for the component and answers
        // the type question.
        if (matches(*c.type->prototype))
            return true;
    }
    return false;
}

void CheckTemplate(const nlohmann::json& v, const CheckContext& ctx) {
    if (v.is_null())
        return;
    if (!v.is_string())
        ctx.Fail("expected a template name, or null");
    // Loading the template is the check itself. The library's error names the template's file;
    // failing again through the context adds the file and field that refer to it.
    try {
        ctx.Assets().LoadTemplate(v.get<std::string>());
    } catch (const DataError& e) {
        ctx.Fail("template '" + v.get<std::string>() + "' cannot be used: " + e.what());
    }
}

void CheckTemplateRootHas(const nlohmann::json& v, const CheckContext& ctx,
                          bool (*matches)(const Component&), const std::string& typeName) {
    // Null and wrongly typed values pass here; CheckTemplate is what judges them.
    if (!v.is_string())
        return;
    // A load error would leave here naming only the template, without the wrapping that
    // CheckTemplate gives it.
    auto data = ctx.Assets().LoadTemplate(v.get<std::string>());
    if (data->roots.empty() || !HasComponentMatching(data->roots.front(), matches))
        ctx.Fail("template '" + v.get<std::string>() + "' has no " + typeName +
                 " on its root object");
}

void CheckTemplateHas(const nlohmann::json& v, const CheckContext& ctx,
                      bool (*matches)(const Component&), const std::string& typeName) {
    if (!v.is_string())
        return;
    auto data = ctx.Assets().LoadTemplate(v.get<std::string>());
    // Searches the whole template, where CheckTemplateRootHas accepts only a component on the
    // first root.
    if (!data->FindComponent(matches))
        ctx.Fail("template '" + v.get<std::string>() + "' has no " + typeName +
                 " on any of its objects");
}

void ApplyTemplate(const nlohmann::json& v, TemplateRef& out, const ApplyContext& ctx) {
    if (v.is_null()) {
        // Null clears the name and the data together, replacing whatever the field held.
        out = {};
        return;
    }
    out.name = v.get<std::string>();
    out.data = ctx.Assets().LoadTemplate(out.name);
}

}  // namespace crumple::platform

namespace crumple::platform {

void FieldCodec<Color>::Check(const nlohmann::json& v, const CheckContext& ctx) {
    // Alpha may be left out, so three entries are accepted as well as four.
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        ctx.Fail("expected a colour [r, g, b, a]");
    for (const auto& c : v) {
        // The type test must come first, since converting a text to a double throws a JSON
        // exception instead of failing at this path.
        if (!c.is_number() || c.get<double>() < 0 || c.get<double>() > 1)
            ctx.Fail("colour components are numbers from 0 to 1");
    }
}

void FieldCodec<Color>::Apply(const nlohmann::json& v, Color& out, const ApplyContext&) {
    // A missing alpha means opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
           v.size() == 4 ? v[3].get<float>() : 1.0f};
}

void FieldCodec<Color32>::Check(const nlohmann::json& v, const CheckContext& ctx) {
    if (!v.is_array() || v.size() != 4)
        ctx.Fail("expected an 8-bit colour [r, g, b, a]");
    for (const auto& c : v) {
        // 255.0 is refused, as it is parsed as a floating-point number. The range is tested in a
        // wide type because narrowing first would turn 300 into 44.
        if (!c.is_number_integer() || c.get<long long>() < 0 || c.get<long long>() > 255)
            ctx.Fail("8-bit colour channels are whole numbers from 0 to 255");
    }
}

void FieldCodec<Color32>::Apply(const nlohmann::json& v, Color32& out, const ApplyContext&) {
    // Narrowing to eight bits loses nothing here, given the range that Check enforces.
    out = {v[0].get<std::uint8_t>(), v[1].get<std::uint8_t>(), v[2].get<std::uint8_t>(),
           v[3].get<std::uint8_t>()};
}

}  // namespace crumple::platform
