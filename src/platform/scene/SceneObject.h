#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {

class Scene;

/// A named node of a scene: a transform, components, a tag, a physics layer and an active flag.
/// Its scene owns it; destroy it through the scene.
class SceneObject {
public:
    SceneObject(Scene& scene, std::string objectName);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    std::string tag;

    Scene& GetScene() const { return *scene_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    const Lifetime& GetLifetime() const { return lifetime_; }
    bool IsAlive() const { return lifetime_.Alive(); }

    int Layer() const { return layer_; }
    /// Physics layer, 0 to 31.
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    /// Activating runs the hooks of components that become live; deactivating disables them.
    void SetActive(bool active);

    /// Adds a component; on an active object it is created and enabled before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    /// Takes the component away at once: it is disabled and destroyed and gets no more hooks.
    void RemoveComponent(Component& component);

    template <class T>
    T* GetComponent() const {
        // Asked for every frame by many components: the answer (none included) is kept by type
        // until the components change, for a cast through the type tree costs string compares.
        const std::type_info* type = &typeid(T);
        for (const FoundComponent& found : found_) {
            if (found.type == type)
                return static_cast<T*>(found.typed);
        }
        T* typed = nullptr;
        for (const auto& c : components_) {
            if ((typed = dynamic_cast<T*>(c.get())) != nullptr)
                break;
        }
        found_.push_back({type, typed});
        return typed;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                found.push_back(t);
        }
        return found;
    }
    /// Searches this object, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent()) {
            if (auto* found = t->Object().GetComponent<T>())
                return found;
        }
        return nullptr;
    }
    /// Searches this object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* found = GetComponent<T>())
            return found;
        for (const Transform* child : transform_.Children()) {
            if (auto* found = child->Object().GetComponentInChildren<T>())
                return found;
        }
        return nullptr;
    }
    /// Calls `visit(T&)` for each component that GetComponentsInChildren would list, in its
    /// order, without building the list. The visit must not add or remove components.
    template <class T, class F>
    void ForEachComponentInChildren(F&& visit) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()))
                visit(*t);
        }
        for (const Transform* child : transform_.Children())
            child->Object().ForEachComponentInChildren<T>(visit);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> found = GetComponents<T>();
        for (const Transform* child : transform_.Children()) {
            auto more = child->Object().GetComponentsInChildren<T>();
            found.insert(found.end(), more.begin(), more.end());
        }
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    /// Whether a component here listens for contact or visibility reports; asked for every
    /// step, the answers are kept until the components change (a class's answer is fixed).
    bool ListensForContacts() const {
        return Listens(listensForContacts_, &Component::ListensForContacts);
    }
    bool ListensForVisibility() const {
        return Listens(listensForVisibility_, &Component::ListensForVisibility);
    }

private:
    friend class Scene;
    friend class Transform;

    /// A component of a type asked for (null: none), with its pointer as that type.
    struct FoundComponent {
        const std::type_info* type;
        void* typed;
    };

    void Attach(std::unique_ptr<Component> component);
    /// Forgets the answers kept about the components.
    void ComponentsChanged() {
        found_.clear();
        listensForContacts_ = -1;
        listensForVisibility_ = -1;
    }
    bool Listens(std::int8_t& kept, bool (Component::*listens)() const) const {
        if (kept < 0) {
            kept = 0;
            for (const auto& c : components_)
                kept = static_cast<std::int8_t>(kept || (c && ((*c).*listens)()));
        }
        return kept != 0;
    }
    void OnParentChanged();

    Scene* scene_;
    Transform transform_;
    Lifetime lifetime_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<FoundComponent> found_;    ///< emptied whenever components_ changes
    mutable std::int8_t listensForContacts_ = -1;  ///< -1 not yet asked
    mutable std::int8_t listensForVisibility_ = -1;
    int layer_ = 0;
    bool activeSelf_ = true;
    /// Set while a clone is being built, so that no hook runs before its fields are filled.
    bool underConstruction_ = false;
    bool persistent_ = false;
    bool destroying_ = false;
};

/// The object a '/' path names, starting with the name of one of `roots` ("Car/Body/Glass");
/// null when there is none. Scene files and their references resolve paths this way.
SceneObject* FindByPath(const std::vector<SceneObject*>& roots, std::string_view path);

}  // namespace crumple::platform
