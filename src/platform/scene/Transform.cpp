/*
 * Keeps the hierarchy links and converts between local and world poses. Only local values are
 * stored; world values are recomputed through the parents at each call, so a moved parent needs no
 * update of its children, but the cost grows with depth. Setters for world values work the other
 * way: they take out the parent's pose and store the local rest.
 */
#include "platform/scene/Transform.h"

#include <algorithm>
#include <string_view>

#include "platform/scene/SceneObject.h"

namespace crumple::platform {

const Lifetime& Transform::GetLifetime() const {
    return owner_.GetLifetime();
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_)
        return;
    if (parent && (parent == this || parent->IsChildOf(*this)))
        return;  // would form a cycle
    // Read before the links change, because all three are composed through the old parent.
    Vec3 worldPosition = Position();
    Quat worldRotation = Rotation();
    Vec3 worldScale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (keepWorldPose) {
        SetPositionAndRotation(worldPosition, worldRotation);
        Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3::One();
        // World scale 6 under a parent scale of 2 gives a local 3. An axis where the parent is 0
        // cannot be divided and takes the world value.
        localScale = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                      parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                      parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
    }
    // Comes last, so the scene refreshes with the new parent in place, which may change whether
    // the object is active.
    owner_.OnParentChanged();
}

void Transform::DetachFromParent() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// Goes down one name per round and takes the first child that matches, without trying a later
// twin. An empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->owner_.name == name) {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform::WorldPose Transform::World() const {
    if (!parent_)
        return {localPosition, localRotation, localScale};
    WorldPose up = parent_->World();
    // The parent's scale, then rotation, then position act on the local position: 3 along x under
    // an unrotated parent at x 10 with scale 2 lands at 16.
    return {up.position + up.rotation * Scale(up.scale, localPosition), up.rotation * localRotation,
            Scale(up.scale, localScale)};
}

Vec3 Transform::Position() const {
    return World().position;
}

Quat Transform::Rotation() const {
    if (!parent_)
        return localRotation;
    return parent_->Rotation() * localRotation;
}

Vec3 Transform::LossyScale() const {
    if (!parent_)
        return localScale;
    return Scale(parent_->LossyScale(), localScale);
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
    localRotation = parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world;
}

void Transform::SetPositionAndRotation(Vec3 world, Quat worldRotation) {
    SetPosition(world);
    SetRotation(worldRotation);
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 forward = target - Position();
    // Within a millionth of a metre of the target there is no usable direction, so the rotation
    // stays.
    if (forward.SquaredLength() < 1e-12f)
        return;
    SetRotation(Quat::LookRotation(forward, worldUp));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    WorldPose w = World();
    return w.position + w.rotation * Scale(w.scale, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    WorldPose w = World();
    Vec3 s = w.scale;
    // Undoes TransformPoint in reverse order. On an axis with scale 0 the original coordinate is
    // lost, and 0 is returned.
    Vec3 rotated = w.rotation.Inverse() * (world - w.position);
    return {s.x != 0 ? rotated.x / s.x : 0, s.y != 0 ? rotated.y / s.y : 0,
            s.z != 0 ? rotated.z / s.z : 0};
}

}  // namespace crumple::platform
