#include "platform/render/model/Model.h"

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {

namespace {

void AddDrawing(const ModelNode& node, SceneObject& object) {
    if (!node.mesh)
        return;
    object.AddComponent<MeshFilter>().sharedMesh = node.mesh;
    object.AddComponent<MeshRenderer>().sharedMaterials = node.materials;
}

}  // namespace

void Model::OnCreate() {
    if (built_ || !model)
        return;
    built_ = true;
    AddDrawing(model.asset->root, Object());
    BuildChildren(model.asset->root, Object());
}

void Model::BuildChildren(const ModelNode& node, SceneObject& parent) {
    for (const ModelNode& child : node.children) {
        SceneObject& object = parent.GetScene().CreateObject(child.name, &parent.GetTransform());
        object.SetLayer(parent.Layer());
        Transform& t = object.GetTransform();
        t.localPosition = child.position;
        t.localRotation = child.rotation;
        t.localScale = child.scale;
        AddDrawing(child, object);
        BuildChildren(child, object);
    }
}

void Model::DescribeFields(FieldList<Model>& fields) {
    fields.Field("model", &Model::model);
}

}  // namespace crumple::platform
