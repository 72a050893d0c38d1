#pragma once

namespace crumple::platform {

/// Feeds an InputState from the devices of a platform.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    /// Before each frame: reads what must be polled and starts the frame of the state it feeds.
    virtual void BeginFrame() = 0;
};

}  // namespace crumple::platform
