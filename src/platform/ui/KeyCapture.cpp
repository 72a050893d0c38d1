#include "platform/ui/KeyCapture.h"

#include <algorithm>
#include <utility>

#include "platform/input/InputState.h"

namespace crumple::platform {

void KeyCapture::Listen(Done done) {
    Cancel();
    done_ = std::move(done);
}

void KeyCapture::Cancel() {
    if (done_)
        Finish(std::nullopt);
}

bool KeyCapture::Take(InputState& input) {
    if (!done_)
        return false;
    // The pad cannot bind keys; its back is the way out, as Escape is on the keyboard.
    if (input.keys.WasPressed(Key::Escape) ||
        std::any_of(input.gamepads.Pads().begin(), input.gamepads.Pads().end(),
                    [](const Gamepad& p) { return p.WasPressed(InputAction::MenuBack); })) {
        input.Consume(InputAction::MenuBack);
        input.keys.Consume(Key::Escape);
        Cancel();
        return true;
    }
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        auto key = static_cast<Key>(i);
        if (input.keys.WasPressed(key)) {
            input.keys.Consume(key);
            Finish(key);
            return true;
        }
    }
    return true;
}

void KeyCapture::Finish(std::optional<Key> key) {
    // Taken first: what it calls may listen again.
    Done done = std::move(done_);
    done_ = nullptr;
    done(key);
}

void KeyCapture::DescribeOperations(OperationList<KeyCapture>& operations) {
    operations.Operation("Cancel", &KeyCapture::Cancel);
}

}  // namespace crumple::platform
