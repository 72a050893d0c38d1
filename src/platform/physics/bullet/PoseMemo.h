#pragma once

// Internal to the physics module.

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace crumple::platform {

class Collider;
class Transform;

/// The local poses a collider's world pose was last worked out from. Static geometry is
/// synced every step and almost never moves; while its transforms and centre stay the same,
/// bit for bit, the pose is known without composing the hierarchy again.
class PoseMemo {
public:
    /// Whether `current` (the Bullet object's pose) is still what `collider`'s pose comes to.
    bool Holds(const Collider& collider, const btTransform& current) const;
    void Remember(const Collider& collider, const btTransform& pose);

private:
    struct Level {
        const Transform* transform;  ///< only compared, never followed
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };

    std::vector<Level> levels_;  ///< the collider's transform first, then its parents
    Vec3 center_;
    btTransform pose_;
    bool valid_ = false;
};

}  // namespace crumple::platform
