#pragma once

#include <memory>
#include <vector>

#include "platform/input/InputDevice.h"

namespace crumple::platform {

/// Several devices driving at once (keyboard, pad and touch controls): each pedal takes the
/// strongest press, steering adds up and is kept within -1 and 1.
class CombinedDevice : public InputDevice {
public:
    void Add(std::unique_ptr<InputDevice> device) { devices_.push_back(std::move(device)); }

    DriverControls Read(Scene& scene, const CarView& car) override;

private:
    std::vector<std::unique_ptr<InputDevice>> devices_;
};

}  // namespace crumple::platform
