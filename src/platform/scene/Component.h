#pragma once

#include <cstdint>

#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace crumple::platform {

class Collider;
class Scene;
class SceneObject;
class Transform;
struct Collision;

/// A piece of behaviour or data on one scene object. The scene calls the hooks below; within a
/// frame the order is: physics-step hooks and contact reports for each step, then OnFrame, then
/// timed routines, then OnLateFrame, then rendering with visibility reports, then end-of-frame
/// routines.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    const Lifetime& GetLifetime() const { return lifetime_; }

    bool IsEnabled() const { return enabled_; }
    /// Disabling calls OnDisable and stops the component's routines; enabling calls OnEnable.
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and created.
    bool IsActiveAndEnabled() const { return live_; }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// When created: during cloning or scene loading, before that call returns (or when the
    /// object first becomes active). Every object of the clone or scene exists by then.
    virtual void OnCreate() {}
    /// Each time the component becomes enabled and active.
    virtual void OnEnable() {}
    /// Once, when it first becomes enabled and active, before its first frame.
    virtual void OnStart() {}
    // The three hooks below run for every component, several times a frame; most classes
    // leave them out. Reaching these empty ones tells the scene to stop calling them.
    /// Once per physics step, before the world steps.
    virtual void OnFixedStep() { unusedHooks_ |= FixedStepHook; }
    /// Once per frame.
    virtual void OnFrame() { unusedHooks_ |= FrameHook; }
    /// Once per frame, after every OnFrame and the timed routines.
    virtual void OnLateFrame() { unusedHooks_ |= LateFrameHook; }
    virtual void OnDisable() {}
    /// When the component or its object is destroyed; only for created components.
    virtual void OnDestroy() {}
    /// Whether the collision hooks below do anything: the physics builds contact reports only
    /// for objects with a component that says so. Override it with the hooks.
    virtual bool ListensForContacts() const { return false; }
    /// The first physics step in which this object's body touches another.
    virtual void OnCollisionBegin(const Collision&) {}
    /// Each later step while they still touch.
    virtual void OnCollisionStay(const Collision&) {}
    /// Once for each collider that enters one of this object's triggers.
    virtual void OnTriggerEnter(Collider&) {}
    /// Whether the visibility hooks below do anything: the visibility pass tests only the
    /// renderers of objects with a component that says so. Override it with the hooks.
    virtual bool ListensForVisibility() const { return false; }
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* object_ = nullptr;
    Lifetime lifetime_;
    std::size_t sceneIndex_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    static constexpr std::uint8_t FixedStepHook = 1, FrameHook = 2, LateFrameHook = 4;
    std::uint8_t unusedHooks_ = 0;  ///< the per-step and per-frame hooks the class leaves out
};

}  // namespace crumple::platform
