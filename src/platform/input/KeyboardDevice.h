#pragma once

#include "platform/input/InputDevice.h"
#include "platform/input/KeyboardState.h"

namespace crumple::platform {

/// Arrow keys or WASD drive and steer, space pulls the handbrake, either shift boosts.
class KeyboardDevice : public InputDevice {
public:
    KeyboardState keys;  ///< filled by the window backend (or a test) before each frame

    DriverControls Read(Scene& scene, const CarView& car) override;
};

}  // namespace crumple::platform
