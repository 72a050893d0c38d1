#include "platform/vehicle/FollowCamera.h"

#include <cmath>

#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::platform {

namespace {

/// The car's heading on the ground plane, so that a car on its roof does not flip the view.
Vec3 FlatForward(const Transform& car) {
    Vec3 f = car.Forward();
    Vec3 flat{f.x, 0, f.z};
    return flat.SquaredLength() > 1e-6f ? flat.Normalized() : Vec3::Forward();
}

}  // namespace

void FollowCamera::OnLateFrame() {
    VehicleRegistry* registry = VehicleRegistry::Of(GetScene());
    VehicleController* car = registry ? registry->PlayerVehicle() : nullptr;
    if (!car) {
        placed_ = false;
        return;
    }
    const Transform& target = car->GetTransform();
    Vec3 carPosition = target.Position();
    Vec3 wanted = carPosition - FlatForward(target) * distance + Vec3::Up() * height;
    Transform& self = GetTransform();
    float seconds = GetScene().Time().DeltaTime();
    // Exponential smoothing reaches the same place whatever the frame rate.
    float t = placed_ && smoothing > 0 ? 1 - std::exp(-smoothing * seconds) : 1;
    Vec3 position = self.Position();
    self.SetPosition(position + (wanted - position) * t);
    self.LookAt(carPosition + Vec3::Up() * lookHeight);
    placed_ = true;
}

void FollowCamera::DescribeFields(FieldList<FollowCamera>& fields) {
    fields.Field("distance", &FollowCamera::distance)
        .Field("height", &FollowCamera::height)
        .Field("lookHeight", &FollowCamera::lookHeight)
        .Field("smoothing", &FollowCamera::smoothing);
}

}  // namespace crumple::platform
