#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// Keeps its object behind and above the player's car (the registry's player vehicle) and looking
/// at it, smoothed so that bumps and spins do not shake the view. Moves only its transform.
class FollowCamera : public Component {
public:
    float distance = 6.5f;    ///< behind the car (m)
    float height = 2.8f;      ///< above the car (m)
    float lookHeight = 1.5f;  ///< the point looked at, above the car's origin (m)
    float smoothing = 5;      ///< how fast it closes on its place (1/s); 0 snaps

    /// Moves toward its place behind the car after the car has moved this frame.
    void OnLateFrame() override;

    static void DescribeFields(FieldList<FollowCamera>& fields);

private:
    bool placed_ = false;  ///< snaps the first time it has a car, then follows smoothly
};

}  // namespace crumple::platform
