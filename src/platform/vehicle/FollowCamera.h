#pragma once

#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// Keeps its object behind and above the player's car (the registry's player vehicle) and looking
/// at it, smoothed so that bumps and spins do not shake the view. It trails the car by a steady
/// distance whatever its speed, widens the view of its object's Camera as the car speeds up, and
/// shakes a little when asked (a big crash). Moves only its transform and that field of view.
class FollowCamera : public Component {
public:
    float distance = 6.5f;    ///< behind the car (m)
    float height = 2.8f;      ///< above the car (m)
    float lookHeight = 1.5f;  ///< the point looked at, above the car's origin (m)
    float smoothing = 5;      ///< how fast it swings round to its place (1/s); 0 snaps
    /// Degrees added to the camera's field of view at the car's top speed: speed shows.
    float speedFieldOfView = 12;
    bool shakeEnabled = true;  ///< false: Shake does nothing (the player's setting)
    float maxShake = 0.3f;     ///< how far a full shake moves the camera (m)
    float shakeDecay = 2.5f;   ///< how fast a shake dies down (1/s)

    /// Shakes the view with a strength of 0 to 1; a stronger shake replaces a weaker one.
    void Shake(float strength);
    float ShakeLeft() const { return shake_; }

    /// Moves toward its place behind the car after the car has moved this frame.
    void OnLateFrame() override;
    /// Gives the camera back its own field of view.
    void OnDisable() override;

    static void DescribeFields(FieldList<FollowCamera>& fields);

private:
    void WidenView(float speedShare, float t);
    Vec3 ShakeOffset(float shake) const;

    bool placed_ = false;         ///< snaps the first time it has a car, then follows smoothly
    Vec3 offset_;                 ///< from the car to the camera, smoothed in the car's wake
    float height_ = 0;            ///< the car's height, smoothed so bumps do not jolt the view
    float baseFieldOfView_ = -1;  ///< the camera's own, taken at the first frame
    float shake_ = 0;
};

}  // namespace crumple::platform
