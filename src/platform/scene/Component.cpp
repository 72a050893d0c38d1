/*
 * Components reach their transform, scene and routines through the object that owns them, so every
 * call here except SetEnabled needs object_ to be set.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

Scene& Component::GetScene() const {
    return object_->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Without an object, or once the lifetime has ended, only the flag changes.
    if (object_ && lifetime_.Alive())
        GetScene().UpdateLive(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetScene().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetScene().Routines().StopAll(*this);
}

}  // namespace crumple::platform
