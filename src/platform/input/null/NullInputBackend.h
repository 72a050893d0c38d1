#pragma once

#include "platform/input/InputBackend.h"
#include "platform/input/InputState.h"

namespace crumple::platform {

/// No devices at all, for headless runs: tests and scripts write the state themselves.
class NullInputBackend : public InputBackend {
public:
    explicit NullInputBackend(InputState& state) : state_(state) {}
    void BeginFrame() override { state_.BeginFrame(); }

private:
    InputState& state_;
};

}  // namespace crumple::platform
