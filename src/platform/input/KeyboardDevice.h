#pragma once

#include "platform/input/InputDevice.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/KeyboardState.h"

namespace crumple::platform {

/// Drives with the keys bound to the driving actions (arrows or WASD, space for the handbrake,
/// shift for the nitro, until rebound).
class KeyboardDevice : public InputDevice {
public:
    /// Reads its own `keys` and `bindings`.
    KeyboardDevice() = default;
    /// Reads a state and bindings kept elsewhere (the game's InputState); both must outlive it.
    KeyboardDevice(const KeyboardState& sharedKeys, const KeyBindings& sharedBindings)
        : sharedKeys_(&sharedKeys), sharedBindings_(&sharedBindings) {}

    KeyboardState keys;  ///< filled by the window backend (or a test) before each frame
    KeyBindings bindings;

    DriverControls Read(Scene& scene, const CarView& car) override;

private:
    const KeyboardState* sharedKeys_ = nullptr;
    const KeyBindings* sharedBindings_ = nullptr;
};

}  // namespace crumple::platform
