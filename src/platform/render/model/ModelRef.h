#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/render/model/ModelAsset.h"
#include "platform/scene/CheckContext.h"
#include "platform/scene/FieldCodecFwd.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {

/// A model named in a data file by its path under the assets folder
/// ("models/cars/Sedan.gltf"); checked (the file loads) when the file is loaded.
struct ModelRef {
    std::string path;
    ModelPtr asset;

    explicit operator bool() const { return asset != nullptr; }
};

template <>
struct FieldCodec<ModelRef> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, ModelRef& out, const ApplyContext& ctx);
};

/// An object of a file's tree or a node inside a model built there: a '/' path that may go on
/// past an object with a `Model` into the model's node tree ("Sedan/Visual/Wheels/FL"). The
/// node must exist in the model when the file is checked; the object appears once the model
/// has been built under its object.
class ModelNodeRef {
public:
    ModelNodeRef() = default;
    ModelNodeRef(Ref<SceneObject> base, std::string rest) : base_(base), rest_(std::move(rest)) {}

    /// The object, or null while the model is not built yet or once it is destroyed.
    SceneObject* Get() const;
    explicit operator bool() const { return base_.Get() != nullptr; }

private:
    Ref<SceneObject> base_;  ///< the deepest object of the file on the path
    std::string rest_;       ///< the node path inside the model below it, or empty
};

template <>
struct FieldCodec<ModelNodeRef> {
    static void Check(const nlohmann::json& v, const CheckContext& ctx);
    static void Apply(const nlohmann::json& v, ModelNodeRef& out, const ApplyContext& ctx);
};

}  // namespace crumple::platform
