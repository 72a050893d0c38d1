// Building scene objects from checked scene and template data.
#include <utility>

#include "platform/scene/CheckContext.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneData.h"

namespace crumple::platform {

// Builds the whole tree first and fills in component fields afterwards, so the context for
// applying them starts from the complete set of roots. The new roots are returned still marked as
// under construction; the caller clears the mark and then calls RefreshSubtrees to run the hooks.
std::vector<SceneObject*> Scene::Build(const SceneData& data, Transform* parent) {
    std::vector<std::pair<const ComponentData*, Component*>> pending;
    auto build = [&](auto& self, const ObjectData& od, Transform* under) -> SceneObject& {
        SceneObject& object = CreateObject(od.name, under);
        // No hook may run before every field of the clone is filled in.
        if (!under || under == parent)
            object.underConstruction_ = true;
        object.tag = od.tag;
        object.layer_ = od.layer;
        object.activeSelf_ = od.active;
        Transform& t = object.GetTransform();
        t.localPosition = od.position;
        t.localRotation = od.rotation;
        t.localScale = od.scale;
        for (const auto& cd : od.components) {
            std::unique_ptr<Component> component = cd.type->create();
            component->enabled_ = cd.enabled;
            // The raw pointer is noted before ownership moves into Attach on the next line.
            pending.emplace_back(&cd, component.get());
            object.Attach(std::move(component));
        }
        for (const auto& child : od.children)
            self(self, child, &t);
        return object;
    };
    std::vector<SceneObject*> roots;
    for (const auto& rootData : data.roots)
        roots.push_back(&build(build, rootData, parent));

    ApplyContext ctx(roots, engine_.Assets());
    for (auto [componentData, component] : pending) {
        for (const auto& [key, value] : componentData->fields.items()) {
            // These two keys were already used when the component was created. Any other key must
            // name a field of the type, as the result of Field is dereferenced directly.
            if (key == "type" || key == "enabled")
                continue;
            componentData->type->Field(key)->Apply(value, *component, ctx);
        }
    }
    return roots;
}

SceneObject& Scene::Instantiate(const TemplateRef& original, Vec3 position, Quat rotation,
                                Transform* parent) {
    if (!original)
        throw std::invalid_argument("cloning an empty template reference");
    std::vector<SceneObject*> roots = Build(*original.data, parent);
    // The data must hold at least one root. Its placement is set before RefreshSubtrees, so
    // OnCreate and OnEnable already see the requested position.
    SceneObject& root = *roots.front();
    root.GetTransform().SetPositionAndRotation(position, rotation);
    root.underConstruction_ = false;
    RefreshSubtrees(roots);
    return root;
}

void Scene::Populate(const SceneData& data) {
    std::vector<SceneObject*> roots = Build(data, nullptr);
    // Marks are cleared on all roots before the single refresh, so OnCreate runs across the whole
    // scene before the refresh enables components.
    for (SceneObject* root : roots)
        root->underConstruction_ = false;
    RefreshSubtrees(roots);
}

}  // namespace crumple::platform
