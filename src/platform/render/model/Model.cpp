/*
 * Turns a loaded node tree into scene objects once, when the component is created. OnCreate puts
 * the root's drawing on its own object, then BuildChildren walks down the tree, making one child
 * object per node. Both use AddDrawing, which hands over the asset's shared mesh and material
 * pointers. The shadowless names travel down unchanged and are matched at each drawing node.
 */
#include "platform/render/model/Model.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {

namespace {

bool Named(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool HasNode(const ModelNode& node, const std::string& name) {
    if (node.name == name)
        return true;
    return std::any_of(node.children.begin(), node.children.end(),
                       [&name](const ModelNode& child) { return HasNode(child, name); });
}

void AddDrawing(const ModelNode& node, SceneObject& object,
                const std::vector<std::string>& shadowless) {
    if (!node.mesh)
        return;
    object.AddComponent<MeshFilter>().sharedMesh = node.mesh;
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.sharedMaterials = node.materials;
    // Names match exactly, so nodes that share a listed name all lose their shadow.
    renderer.castShadows = !Named(shadowless, node.name);
}

}  // namespace

void Model::OnCreate() {
    // With no model set, built_ stays false, so a later call can still build.
    if (built_ || !model)
        return;
    built_ = true;
    for (const std::string& name : shadowless) {
        if (!HasNode(model.asset->root, name))
            Object().GetScene().GetLog().Warning(model.asset->file + " has no node '" + name +
                                                 "' to keep from casting shadows");
    }
    // The root's own pose is not applied: this object keeps the transform it already has.
    AddDrawing(model.asset->root, Object(), shadowless);
    BuildChildren(model.asset->root, Object(), shadowless);
}

void Model::BuildChildren(const ModelNode& node, SceneObject& parent,
                          const std::vector<std::string>& shadowless) {
    for (const ModelNode& child : node.children) {
        SceneObject& object = parent.GetScene().CreateObject(child.name, &parent.GetTransform());
        // Taken from the parent at each level, so the top object's layer reaches the deepest node.
        object.SetLayer(parent.Layer());
        Transform& t = object.GetTransform();
        t.localPosition = child.position;
        t.localRotation = child.rotation;
        t.localScale = child.scale;
        AddDrawing(child, object, shadowless);
        BuildChildren(child, object, shadowless);
    }
}

void Model::DescribeFields(FieldList<Model>& fields) {
    fields.Field("model", &Model::model);
    fields.Field("shadowless", &Model::shadowless);
}

}  // namespace crumple::platform
