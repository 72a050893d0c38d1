/*
 * Keeps an object's own state and component list, and leaves the running of enable and disable
 * hooks to its Scene: changes to the active flag, the parent or the components are recorded here
 * first, then the scene is told to bring the affected components up to date.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/Scene.h"

namespace crumple::platform {

SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("a layer is 0 to 31");
    layer_ = layer;
}

// One inactive, half-built or dying ancestor is enough to make the whole subtree inactive,
// whatever its own flags say.
bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
        const SceneObject& o = t->Object();
        if (!o.activeSelf_ || o.underConstruction_ || o.destroying_)
            return false;
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Set before the refresh, since ActiveInHierarchy reads it.
    activeSelf_ = active;
    scene_->RefreshSubtree(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    ComponentsChanged();
    scene_->Register(c);
    // On an inactive object OnCreate is put off until a refresh finds the object active.
    if (ActiveInHierarchy()) {
        c.created_ = true;
        c.OnCreate();
    }
    // OnCreate may have removed the component again, and then it must not go live.
    if (c.lifetime_.Alive())
        scene_->UpdateLive(c);
}

void SceneObject::RemoveComponent(Component& component) {
    scene_->RemoveComponentNow(*this, component);
}

SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path) {
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (SceneObject* root : roots) {
        if (root->name != rootName)
            continue;
        if (slash == std::string_view::npos)
            return root;
        // For "Car/Body/Glass" the root Car is asked for "Body/Glass". The first root of that name
        // decides, even if a later namesake has the child.
        Transform* t = root->GetTransform().Find(path.substr(slash + 1));
        return t ? &t->Object() : nullptr;
    }
    return nullptr;
}

void SceneObject::OnParentChanged() {
    scene_->RefreshSubtree(*this);
}

}  // namespace crumple::platform
