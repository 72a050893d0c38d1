#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneSystem.h"
#include "platform/scene/Template.h"

namespace crumple::platform {

struct SceneData;

/// One loaded scene: it owns its objects, their components and routines, its random source and
/// its systems, and runs their hooks in the frame order.
class Scene {
public:
    Scene(Engine& engine, std::string sceneName, std::uint64_t seed);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    Engine& GetEngine() const { return engine_; }
    GameTime& Time() const;
    Log& GetLog() const;
    Random& GetRandom() { return random_; }
    /// The seed of the scene's random source, for services that seed their own streams from it
    /// without drawing from the scene's.
    std::uint64_t Seed() const { return seed_; }
    RoutineScheduler& Routines() { return routines_; }

    /// Clones a template's root object at a world position and rotation (under `parent` when
    /// given). Every OnCreate and OnEnable hook of the clone has run when it returns.
    SceneObject& Instantiate(const TemplateRef& original, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    /// Builds every object of a scene file, then creates and enables them all.
    void Populate(const SceneData& data);

    /// A new, empty, active object under `parent` (or at the root).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Destroys the object and its children at the end of the frame, or once `delaySeconds` of
    /// scaled time have passed.
    void Destroy(SceneObject& object, float delaySeconds = 0);
    /// Destroys the object and its children now: hooks run, references empty at once.
    void DestroyImmediate(SceneObject& object);
    /// Keeps a root object (with its children) when another scene is loaded.
    void DontDestroyOnLoad(SceneObject& object);

    /// The root object with this name, or the descendant named by a '/' path from a root.
    SceneObject* Find(std::string_view path) const;
    std::vector<SceneObject*> Roots() const;
    /// The first object active in the hierarchy with this tag, in creation order.
    SceneObject* FindWithTag(std::string_view tag) const;
    /// The first component of type T on an object active in the hierarchy, in creation order.
    template <class T>
    T* FindObjectOfType() const {
        for (const TypedComponent& c : ComponentsOfType<T>()) {
            if (c.component->Object().ActiveInHierarchy())
                return static_cast<T*>(c.typed);
        }
        return nullptr;
    }
    /// How many components FindObjectsOfType would list, without listing them.
    template <class T>
    std::size_t CountObjectsOfType() const {
        std::size_t count = 0;
        for (const TypedComponent& c : ComponentsOfType<T>())
            count += c.component->Object().ActiveInHierarchy() ? 1 : 0;
        return count;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        FindObjectsOfType(found);
        return found;
    }
    /// The same components into `found` (emptied first): a caller that asks every frame keeps
    /// one buffer and allocates nothing once it has grown.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& found) const {
        FindObjectsOfType(found, [](const T&) { return true; });
    }
    /// Only those that `keep(const T&)` accepts, in the same order: a cheap test that turns
    /// most away spares them the walk up their hierarchy.
    template <class T, class Keep>
    void FindObjectsOfType(std::vector<T*>& found, Keep&& keep) const {
        found.clear();
        for (const TypedComponent& c : ComponentsOfType<T>()) {
            T* t = static_cast<T*>(c.typed);
            if (keep(static_cast<const T&>(*t)) && c.component->Object().ActiveInHierarchy())
                found.push_back(t);
        }
    }

    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systems_.push_back(std::move(system));
        foundSystems_.clear();
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        // Asked for many times a step: the answer is kept by type until a system is added.
        const std::type_info* type = &typeid(T);
        for (const FoundSystem& found : foundSystems_) {
            if (found.type == type)
                return static_cast<T*>(found.system);
        }
        T* system = nullptr;
        for (const auto& s : systems_) {
            if ((system = dynamic_cast<T*>(s.get())) != nullptr)
                break;
        }
        foundSystems_.push_back({type, system});  // none is an answer too, until a system is added
        return system;
    }

    /// Runs one frame with `fixedSteps` physics steps, in the documented order. The engine's
    /// clock must already have begun the frame.
    void RunFrame(int fixedSteps);
    /// Tells the systems that a scene file finished loading.
    void NotifyLoaded();
    /// Moves the objects kept with DontDestroyOnLoad into `next`.
    void MovePersistentObjectsTo(Scene& next);

    /// Creates every not-yet-created component of the subtree and enables the live ones:
    /// all OnCreate hooks first, then all OnEnable hooks.
    void Activate(SceneObject& root) { RefreshSubtree(root); }

    /// Delivers an event to each live component of the object.
    template <class F>
    void SendToObject(SceneObject& object, F&& hook) {
        // The components are noted first: a hook may add or remove some. An object's usual
        // number (a car has 22) fits on the stack, so that events sent every step cost no
        // allocation.
        constexpr std::size_t OnStack = 32;
        std::size_t count = object.components_.size();
        std::array<Ref<Component>, OnStack> near;
        std::vector<Ref<Component>> far(count > OnStack ? count : 0);
        Ref<Component>* targets = count > OnStack ? far.data() : near.data();
        for (std::size_t i = 0; i < count; ++i)
            targets[i] = object.components_[i].get();
        for (std::size_t i = 0; i < count; ++i) {
            if (Component* c = targets[i].Get(); c && c->live_)
                hook(*c);
        }
    }

private:
    friend class SceneObject;
    friend class Component;

    struct TimedDestroy {
        Ref<SceneObject> object;
        double at;
    };

    /// A component of a type asked for, with its pointer as that type.
    struct TypedComponent {
        Component* component;
        void* typed;
    };
    /// How a class of component casts to a type asked for.
    struct Cast {
        bool matches = false;
        std::ptrdiff_t offset = 0;  ///< from the Component to the typed pointer (bytes)
    };
    struct TypeList {
        const std::type_info* type;
        std::uint64_t version;
        std::vector<TypedComponent> components;
        std::unordered_map<const std::type_info*, Cast> casts;  ///< by the component's own class
    };
    struct FoundSystem {
        const std::type_info* type;
        void* system;
    };

    /// Every registered component of type T, in creation order; the scene-wide finds walk this
    /// list instead of casting every component of the scene each time.
    template <class T>
    const std::vector<TypedComponent>& ComponentsOfType() const {
        const std::type_info* type = &typeid(T);
        auto list = std::find_if(typeLists_.begin(), typeLists_.end(),
                                 [&](const TypeList& l) { return l.type == type; });
        if (list == typeLists_.end())
            list = typeLists_.insert(typeLists_.end(), {type, componentsVersion_ - 1, {}, {}});
        if (list->version != componentsVersion_) {
            list->components.clear();
            for (Component* c : components_) {
                if (!c)
                    continue;
                // A cast through the type tree costs string compares, and every object of one
                // class casts alike: each class is cast once, then its offset is reused.
                auto [cast, isNew] = list->casts.try_emplace(&typeid(*c));
                if (isNew) {
                    T* t = dynamic_cast<T*>(c);
                    cast->second.matches = t != nullptr;
                    if (t)
                        cast->second.offset =
                            reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c);
                }
                if (cast->second.matches)
                    list->components.push_back(
                        {c, reinterpret_cast<char*>(c) + cast->second.offset});
            }
            list->version = componentsVersion_;
        }
        return list->components;
    }

    void Register(Component& component);
    void Unregister(Component& component);
    void UpdateLive(Component& component);
    void RemoveComponentNow(SceneObject& object, Component& component);
    void RunPendingStarts();
    /// The components that may use one per-step or per-frame hook, by their place in
    /// components_: the others are left out of the pass.
    struct HookList {
        explicit HookList(std::uint8_t hookBit) : hook(hookBit) {}
        std::uint8_t hook;  ///< a Component hook bit
        std::uint64_t version = 0;
        bool stale = true;
        std::vector<std::uint32_t> places;
    };
    template <class F>
    void ForEachStarted(HookList& list, F&& hook);
    void DestroyDue();
    void Compact();
    static void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out);
    static std::vector<Ref<Component>> ComponentsOf(const std::vector<SceneObject*>& objects);
    void RefreshSubtree(SceneObject& root) { RefreshSubtrees({&root}); }
    void RefreshSubtrees(const std::vector<SceneObject*>& roots);
    std::vector<SceneObject*> Build(const SceneData& data, Transform* parent);

    Engine& engine_;
    std::string name_;
    std::uint64_t seed_;
    Random random_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    std::uint64_t componentsVersion_ = 0;  ///< changes whenever components_ does
    mutable std::vector<TypeList> typeLists_;
    mutable std::vector<FoundSystem> foundSystems_;
    HookList fixedStepHooks_{Component::FixedStepHook};
    HookList frameHooks_{Component::FrameHook};
    HookList lateFrameHooks_{Component::LateFrameHook};
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<TimedDestroy> pendingDestroys_;
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    bool compactNeeded_ = false;
};

}  // namespace crumple::platform
