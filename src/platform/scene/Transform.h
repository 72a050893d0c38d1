#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace crumple::platform {

class Lifetime;
class SceneObject;

/// The pose of a scene object and its place in the hierarchy. Local values are relative to the
/// parent; world values are composed through the parents on demand. Scale does not skew.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }
    const Lifetime& GetLifetime() const;

    Transform* Parent() const { return parent_; }
    const std::vector<Transform*>& Children() const { return children_; }
    /// Moves this transform under `parent` (null for the scene root). With
    /// `keepWorldPose` the world position and rotation stay; otherwise the local ones stay.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();
    /// The child with this name, or a descendant when `path` has several names split by '/'.
    Transform* Find(std::string_view path) const;

    Vec3 localPosition = Vec3::Zero();  ///< (m)
    Quat localRotation = Quat::Identity();
    Vec3 localScale = Vec3::One();

    /// World position (m), rotation and scale, found in one walk up the hierarchy.
    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    WorldPose World() const;
    Vec3 Position() const;  ///< world position (m)
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetPositionAndRotation(Vec3 world, Quat worldRotation);

    /// Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    /// Turns the forward axis toward `target` (world point), keeping up near `worldUp`.
    void LookAt(Vec3 target, Vec3 worldUp = Vec3::Up());
    void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Rotation().Inverse() * world; }

private:
    friend class SceneObject;
    friend class Scene;
    void DetachFromParent();

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace crumple::platform
