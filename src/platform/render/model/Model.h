#pragma once

#include <string>
#include <vector>

#include "platform/render/model/ModelRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

class SceneObject;

/// Shows a model: when created, builds the model's node tree as child objects of its object
/// (the model's root node is this object), each drawing node with a MeshFilter holding the
/// shared mesh and a MeshRenderer holding the shared materials. Every object of one model
/// shares its meshes and materials until a component asks for its own copy.
class Model : public Component {
public:
    ModelRef model;
    /// Names of the model's nodes that cast no shadow in the sun's shadow map: scenery that
    /// stands still away from the play (stands, fences), whose shadow nobody watches but
    /// whose vertices would cost every frame. A name no node has is logged.
    std::vector<std::string> shadowless;

    void OnCreate() override;

    /// Builds `node`'s children under `parent`, on `parent`'s layer; the nodes named in
    /// `shadowless` cast no shadow.
    static void BuildChildren(const ModelNode& node, SceneObject& parent,
                              const std::vector<std::string>& shadowless = {});

    static void DescribeFields(FieldList<Model>& fields);

private:
    bool built_ = false;
};

}  // namespace crumple::platform
