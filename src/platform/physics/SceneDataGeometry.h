#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace crumple::platform {

class AssetLibrary;
struct ComponentData;
struct ObjectData;
struct SceneData;

/// Where the objects of a checked scene file will stand and the solid static colliders the file
/// will build, worked out from the data alone, for checks made before anything is built.
class SceneDataGeometry {
public:
    SceneDataGeometry(const SceneData& data, AssetLibrary& assets);

    /// Where an object of the data will stand in the world (m).
    Vec3 WorldPosition(const ObjectData& object) const;
    /// How far (m) straight down from `point` the surface of the first solid static collider
    /// lies, or nothing within `maxDrop`. Static: no enabled Rigidbody on its object or above it;
    /// solid: enabled, not a trigger, on an active object.
    std::optional<float> DropBelow(Vec3 point, float maxDrop) const;

private:
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Vec3 Apply(Vec3 local) const;
    };
    struct Sphere {
        Vec3 center;
        float radius;
    };

    void Walk(const ObjectData& object, const Pose& parent, bool live, bool underBody);
    void AddCollider(const ComponentData& component, const Pose& pose);

    AssetLibrary& assets_;
    std::map<const ObjectData*, Vec3> positions_;
    std::vector<Vec3> triangles_;  ///< three corners each, world (m)
    std::vector<Sphere> spheres_;
};

}  // namespace crumple::platform
