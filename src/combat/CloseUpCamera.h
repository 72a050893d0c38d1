#pragma once

#include <initializer_list>
#include <string>

#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {
class Scene;
}

namespace crumple::combat {

/// A tool's camera, for pictures of damage: keeps its object a few metres from one car, on the
/// side where that car is dented most, looking at the dents from a little above and to one
/// side so that their shading reads. Moves only its transform, late in every frame.
class CloseUpCamera : public platform::Component {
public:
    platform::Ref<platform::SceneObject> car;  ///< the framed car's root
    float distance = 3.4f;                     ///< from the dents to the lens (m)
    float height = 1.3f;                       ///< lens above the dents (m)
    float sideAngle = 28;  ///< turns the view off square to the dented side (degrees)

    /// The car `which` names: "" the player's, "damaged" the one with the highest mean damage
    /// over its parts (broken windows count), or a number N, the Nth car the arena spawned
    /// (the order of a match report, the player's being 1). Null when there is none.
    static platform::SceneObject* FindCar(platform::Scene& scene, const std::string& which);

    /// Where the car's parts are dented, weighted by how far each vertex moved, and drawn
    /// halfway toward its broken windows (world, m); the middle of the hull when nothing is.
    static platform::Vec3 DamageCentre(platform::SceneObject& car);

    void OnLateFrame() override;

private:
    /// Whether something other than the framed car stands at `lens` or between it and one of
    /// the `sights`.
    bool Blocked(platform::Vec3 lens, std::initializer_list<platform::Vec3> sights) const;
};

}  // namespace crumple::combat
