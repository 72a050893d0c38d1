/*
 * Turns the object a little each frame, scaled by frame time so the rate does not depend on frame
 * rate.
 */
#include "pickups/Rotator.h"

#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::pickups {

void Rotator::OnFrame() {
    platform::Transform& self = GetTransform();
    // cashedSpeed is set in OnStart, so later changes to speed or axis have no effect. At 90
    // degrees per second, a 0.02 s frame turns 1.8 degrees.
    platform::Vec3 turn = cashedSpeed * GetScene().Time().DeltaTime();
    self.localRotation = self.localRotation * platform::Quat::Euler(turn);
}

void Rotator::DescribeFields(platform::FieldList<Rotator>& fields) {
    fields.Field("speed", &Rotator::speed).Field("axis", &Rotator::axis);
}

}  // namespace crumple::pickups
