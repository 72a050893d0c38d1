#pragma once

#include <functional>
#include <optional>

#include "platform/input/Key.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

class InputState;

/// Takes the next key the player presses, to bind it to an action. While it listens the
/// interface's keys do nothing else (the focus stays where it was), Escape or a pad's back
/// cancel, and a touch may still press a cancel control.
class KeyCapture : public Component {
public:
    /// Called once: with the key, or with nothing when cancelled.
    using Done = std::function<void(std::optional<Key>)>;

    /// Listens from the next frame on; a listen still open is cancelled first.
    void Listen(Done done);
    /// Stops listening and says so (UI).
    void Cancel();
    bool Listening() const { return static_cast<bool>(done_); }

    /// The interface's part: hands a listening capture this frame's first new key press and
    /// uses it up. False when it is not listening, and the keys are the menus' as usual.
    bool Take(InputState& input);

    void OnDisable() override { Cancel(); }

    static void DescribeOperations(OperationList<KeyCapture>& operations);

private:
    void Finish(std::optional<Key> key);

    Done done_;
};

}  // namespace crumple::platform
