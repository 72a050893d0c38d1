/*
 * Turns a trigger contact into one StopCar call; a contact without the tag or a CarStopper leaves
 * the beam enabled for the next one.
 */
#include "weapons/ShockBeam.h"

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "weapons/CarStopper.h"

namespace crumple::weapons {

void ShockBeam::OnTriggerEnter(platform::Collider& other) {
    if (other.Object().tag != MainColliderTag)
        return;
    CarStopper* stopper = other.Object().GetComponentInParent<CarStopper>();
    if (!stopper)
        return;
    stopper->StopCar();
    SetEnabled(false);
}

}  // namespace crumple::weapons
