#pragma once

#include <bitset>
#include <cstddef>

#include "platform/input/Key.h"

namespace crumple::platform {

/// Which keys are held down right now, and which went down since the last frame. A window
/// backend fills it from its key events; tests set it directly.
class KeyboardState {
public:
    void Press(Key key) {
        down_.set(Index(key));
        pressed_.set(Index(key));
    }
    void Release(Key key) { down_.reset(Index(key)); }
    void ReleaseAll() { down_.reset(); }
    bool IsDown(Key key) const { return down_.test(Index(key)); }
    /// Went down since the last BeginFrame, even if it is already up again (a quick tap).
    bool WasPressed(Key key) const { return pressedLastFrame_.test(Index(key)); }

    /// Forgets this frame's press of `key`, as if it had been held since before the frame.
    void Consume(Key key) { pressedLastFrame_.reset(Index(key)); }

    /// Starts a frame: the presses gathered since the last one become this frame's.
    void BeginFrame() {
        pressedLastFrame_ = pressed_;
        pressed_.reset();
    }

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    using Keys = std::bitset<static_cast<std::size_t>(Key::Count)>;
    Keys down_;
    Keys pressed_;
    Keys pressedLastFrame_;
};

}  // namespace crumple::platform
