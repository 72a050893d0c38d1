#include "platform/vehicle/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameTime.h"
#include "platform/render/Camera.h"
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

void FollowCamera::Shake(float strength) {
    if (shakeEnabled)
        shake_ = std::max(shake_, std::clamp(strength, 0.0f, 1.0f));
}

void FollowCamera::OnLateFrame() {
    float seconds = GetScene().Time().DeltaTime();
    float shaken = shake_;
    shake_ = std::max(0.0f, shake_ - shakeDecay * seconds);
    VehicleRegistry* registry = VehicleRegistry::Of(GetScene());
    VehicleController* car = registry ? registry->PlayerVehicle() : nullptr;
    if (!car) {
        placed_ = false;
        return;
    }
    const Transform& target = car->GetTransform();
    Vec3 carPosition = target.Position();
    Vec3 wantedOffset = -FlatForward(target) * distance + Vec3::Up() * height;
    // Exponential smoothing reaches the same place whatever the frame rate. Smoothing the
    // offset from the car, not the camera's place in the world, keeps it at its distance however
    // fast the car goes: it only swings round late when the car turns.
    float t = placed_ && smoothing > 0 ? 1 - std::exp(-smoothing * seconds) : 1;
    offset_ = placed_ ? offset_ + (wantedOffset - offset_) * t : wantedOffset;
    height_ = placed_ ? height_ + (carPosition.y - height_) * t : carPosition.y;
    Vec3 anchor{carPosition.x, height_, carPosition.z};
    Transform& self = GetTransform();
    self.SetPosition(anchor + offset_ + ShakeOffset(shaken));
    self.LookAt(anchor + Vec3::Up() * lookHeight);
    WidenView(car->topSpeed > 0 ? car->speed / car->topSpeed : 0, t);
    placed_ = true;
}

Vec3 FollowCamera::ShakeOffset(float shake) const {
    if (shake <= 0)
        return Vec3::Zero();
    // Uneven sines of the game's clock: the same shake every run, and no draw from the
    // scene's random source, whose sequence the match's outcome depends on.
    auto now = static_cast<float>(GetScene().Time().Time());
    float size = maxShake * shake * shake;
    return Vec3{std::sin(now * 47.0f), std::sin(now * 59.0f + 1.3f), std::sin(now * 37.0f + 2.1f)} *
           size;
}

void FollowCamera::WidenView(float speedShare, float t) {
    auto* camera = Object().GetComponent<Camera>();
    if (!camera)
        return;
    if (baseFieldOfView_ < 0)
        baseFieldOfView_ = camera->fieldOfView;
    float wanted = baseFieldOfView_ + speedFieldOfView * std::clamp(speedShare, 0.0f, 1.0f);
    camera->fieldOfView += (wanted - camera->fieldOfView) * t;
}

void FollowCamera::OnDisable() {
    if (auto* camera = Object().GetComponent<Camera>(); camera && baseFieldOfView_ >= 0)
        camera->fieldOfView = baseFieldOfView_;
    placed_ = false;
}

void FollowCamera::DescribeFields(FieldList<FollowCamera>& fields) {
    fields.Field("distance", &FollowCamera::distance)
        .Field("height", &FollowCamera::height)
        .Field("lookHeight", &FollowCamera::lookHeight)
        .Field("smoothing", &FollowCamera::smoothing)
        .Field("speedFieldOfView", &FollowCamera::speedFieldOfView)
        .Range(0, 60)
        .Field("shakeEnabled", &FollowCamera::shakeEnabled)
        .Field("maxShake", &FollowCamera::maxShake)
        .Min(0)
        .Field("shakeDecay", &FollowCamera::shakeDecay)
        .Min(0);
}

}  // namespace crumple::platform
