#pragma once

#include <string>
#include <vector>

#include "platform/input/Gamepad.h"

namespace crumple::platform {

/// The pads connected right now, in the order they were plugged in. A backend adds and removes
/// them as they come and go and writes their state before each frame.
class GamepadSet {
public:
    Gamepad& Connect(int id, std::string name);
    void Disconnect(int id);
    Gamepad* Find(int id);
    /// The pad that drives: the first one still connected, or null.
    const Gamepad* Active() const { return pads_.empty() ? nullptr : &pads_.front(); }
    const std::vector<Gamepad>& Pads() const { return pads_; }
    std::vector<Gamepad>& Pads() { return pads_; }
    int Count() const { return static_cast<int>(pads_.size()); }

private:
    std::vector<Gamepad> pads_;
};

}  // namespace crumple::platform
