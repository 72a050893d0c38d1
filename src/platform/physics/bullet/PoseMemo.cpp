/*
 * Spares static colliders a fresh walk of world-pose maths. Remember copies the collider's centre,
 * its pose and the local pose of each transform up the parent chain; Holds walks the chain again
 * and compares. Holds answers false until the first Remember.
 */
#include "platform/physics/bullet/PoseMemo.h"

#include <cstring>

#include "platform/physics/Collider.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {

namespace {

/// Bit for bit: a value that compares equal but is written differently (−0 and 0) might
/// compose into a different pose.
template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

bool PoseMemo::Holds(const Collider& collider, const btTransform& current) const {
    if (!valid_ || !Same(center_, collider.center) || !(current == pose_))
        return false;
    std::size_t i = 0;
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent(), ++i) {
        if (i == levels_.size())
            return false;
        const Level& level = levels_[i];
        if (level.transform != t || !Same(level.position, t->localPosition) ||
            !Same(level.rotation, t->localRotation) || !Same(level.scale, t->localScale))
            return false;
    }
    // A chain that has become shorter ends the loop early: two transforms where three were
    // remembered leave i at 2. A longer one already fails inside the loop.
    return i == levels_.size();
}

void PoseMemo::Remember(const Collider& collider, const btTransform& pose) {
    levels_.clear();
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        levels_.push_back({t, t->localPosition, t->localRotation, t->localScale});
    center_ = collider.center;
    pose_ = pose;
    valid_ = true;
}

}  // namespace crumple::platform
