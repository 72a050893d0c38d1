#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// What the rear lights of a car show.
enum class RearLights { Off, Braking, Reversing };

/// Brake and reversing lights, on a car's root next to its VehicleController: the car's
/// tail-light material glows red while it brakes (or is held, or out of play with its handbrake
/// on) and white while it backs up.
class CarLights : public Component {
public:
    std::string materialName = "TailLight";  ///< the material of the model's tail lights
    Color brakeColor = {1, 0.12f, 0.08f, 1};
    Color reverseColor = {1, 0.96f, 0.9f, 1};

    /// What the lights show for these inputs: reverse wins over the pedal that drives it, and a
    /// pedal pressed against the direction of travel brakes.
    static RearLights For(int direction, float gas, float brake, float handbrake, bool held);
    RearLights Shown() const { return shown_; }

    void OnFrame() override;

    static void DescribeFields(FieldList<CarLights>& fields);

private:
    void Show(RearLights lights);

    RearLights shown_ = RearLights::Off;
    bool found_ = false;
    Color offColor_;
    bool offUnlit_ = false;
};

}  // namespace crumple::platform
