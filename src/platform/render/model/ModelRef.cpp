/*
 * Turns two kinds of JSON path, one naming a model and one naming an object or a node inside a
 * model, into live references. Check runs on plain data and reports a bad path through its
 * context, while Apply fills the reference and repeats few of those tests, so it counts on Check
 * having passed. Both sides of a node path use the same split, once over the file's data and once
 * over built objects. The part inside the model is kept as text and looked up later by Get.
 */
#include "platform/render/model/ModelRef.h"

#include "platform/render/model/Model.h"
#include "platform/render/model/ModelLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {

namespace {

/// Splits a path into the longest prefix `exists` accepts and the rest.
template <class Exists>
std::pair<std::string, std::string> SplitAtDeepest(const std::string& path, Exists exists) {
    // With "Sedan/Visual/Wheels/FL" and only "Sedan" accepted, four prefixes are tried from the
    // longest down, and the result is "Sedan" and "Visual/Wheels/FL"; the + 1 drops the slash
    // between them.
    std::string prefix = path;
    while (!prefix.empty()) {
        if (exists(prefix))
            return {prefix, prefix.size() < path.size() ? path.substr(prefix.size() + 1) : ""};
        auto slash = prefix.rfind('/');
        if (slash == std::string::npos)
            break;
        prefix.resize(slash);
    }
    return {"", path};
}

// The component type's prototype tells whether it is a Model, since the data holds no built
// component to ask. The first match wins.
const ComponentData* ModelComponentOf(const ObjectData& object) {
    for (const ComponentData& c : object.components) {
        if (dynamic_cast<const Model*>(c.type->prototype.get()))
            return &c;
    }
    return nullptr;
}

}  // namespace

void FieldCodec<ModelRef>::Check(const nlohmann::json& v, const CheckContext& ctx) {
    if (v.is_null())
        return;
    if (!v.is_string())
        ctx.Fail("expected a model path such as \"models/cars/Sedan.gltf\", or null");
    try {
        ModelLibrary::Of(ctx.Assets()).Load(v.get<std::string>());
    } catch (const DataError& e) {
        ctx.Fail("model '" + v.get<std::string>() + "' cannot be used: " + e.what());
    }
}

void FieldCodec<ModelRef>::Apply(const nlohmann::json& v, ModelRef& out, const ApplyContext& ctx) {
    if (v.is_null()) {
        out = {};
        return;
    }
    out.path = v.get<std::string>();
    out.asset = ModelLibrary::Of(ctx.Assets()).Load(out.path);
}

// The node is looked up on each call and not kept, so the answer follows the tree as the model is
// built or destroyed.
SceneObject* ModelNodeRef::Get() const {
    SceneObject* base = base_.Get();
    if (!base || rest_.empty())
        return base;
    Transform* t = base->GetTransform().Find(rest_);
    return t ? &t->Object() : nullptr;
}

void FieldCodec<ModelNodeRef>::Check(const nlohmann::json& v, const CheckContext& ctx) {
    if (v.is_null())
        return;
    if (!v.is_string())
        ctx.Fail("expected a path such as \"Car/Visual/Wheels/FL\", or null");
    const std::string path = v.get<std::string>();
    auto [prefix, rest] =
        SplitAtDeepest(path, [&](const std::string& p) { return ctx.Data().Resolve(p); });
    if (prefix.empty())
        ctx.Fail("no object at path '" + path + "'");
    if (rest.empty())
        return;
    // The prefix was accepted by this same Resolve, so there is an object to look at.
    const ComponentData* model = ModelComponentOf(*ctx.Data().Resolve(prefix));
    if (!model || !model->fields.contains("model") || !model->fields["model"].is_string())
        ctx.Fail("no object at path '" + path + "': '" + prefix + "' has no model to look in");
    const std::string file = model->fields["model"].get<std::string>();
    ModelPtr asset;
    try {
        asset = ModelLibrary::Of(ctx.Assets()).Load(file);
    } catch (const DataError& e) {
        ctx.Fail("model '" + file + "' cannot be used: " + e.what());
    }
    // Relies on Fail not returning: after a failed load the asset would still be null here.
    if (!asset->root.Find(rest))
        ctx.Fail("the model '" + file + "' on '" + prefix + "' has no node '" + rest + "'");
}

void FieldCodec<ModelNodeRef>::Apply(const nlohmann::json& v, ModelNodeRef& out,
                                     const ApplyContext& ctx) {
    if (v.is_null()) {
        out = {};
        return;
    }
    auto [prefix, rest] = SplitAtDeepest(
        v.get<std::string>(), [&](const std::string& p) { return ctx.Resolve(p) != nullptr; });
    out = ModelNodeRef(ctx.Resolve(prefix), rest);
}

}  // namespace crumple::platform
