#pragma once

#include "platform/input/GamepadSet.h"
#include "platform/input/InputDevice.h"

namespace crumple::platform {

/// Drives with the active pad: left stick steers, right trigger drives, left trigger brakes,
/// south button handbrake, east button nitro. With no pad connected the car gets no input, so a
/// pad pulled out mid-corner never leaves the throttle down.
class GamepadDevice : public InputDevice {
public:
    /// `pads` must outlive the device; the input backend keeps it current.
    explicit GamepadDevice(const GamepadSet& pads) : pads_(pads) {}

    DriverControls Read(Scene& scene, const CarView& car) override;

private:
    const GamepadSet& pads_;
};

}  // namespace crumple::platform
