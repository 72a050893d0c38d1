#pragma once

#include <vector>

#include "platform/input/Touch.h"

namespace crumple::platform {

/// Turns finger events, as they arrive between frames, into the touches of each frame.
///
/// A finger that went down is Began in the next frame; afterwards Moved when it moved since the
/// previous frame and Stationary otherwise; Ended (or Canceled) in the frame after it lifted, and
/// gone the frame after that. A tap that goes down and up between two frames is still seen: Began
/// in one frame, Ended in the next.
class TouchInput {
public:
    /// Events, in the order the window reports them (screen pixels).
    void FingerDown(int fingerId, Vec2 position);
    void FingerMove(int fingerId, Vec2 position);
    void FingerUp(int fingerId, Vec2 position);
    /// The system took the finger away (a call came in, the window lost focus).
    void FingerCancel(int fingerId);
    /// Cancels every finger, as when the window loses focus.
    void CancelAll();
    /// A mouse wheel turn, as the pinch it stands for on a touch screen: two fingers land
    /// about `at`, close in (positive `notches`, the wheel turned away from the player) or
    /// spread apart in the next frame, and lift in the one after.
    void Wheel(Vec2 at, float notches);

    static constexpr int WheelFingerId = -100;  ///< and WheelFingerId - 1; no device uses them
    static constexpr float WheelPixelsPerNotch = 40;

    /// Starts a frame: the touches of this frame are computed from the events since the last one.
    void BeginFrame();

    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[index]; }
    const std::vector<Touch>& Touches() const { return touches_; }

private:
    struct Finger {
        int id = 0;
        Vec2 position;          ///< latest reported
        Vec2 framePosition;     ///< as of the last frame
        bool reported = false;  ///< seen by a frame yet
        bool lifted = false;
        bool canceled = false;
        bool movedSinceFrame = false;
    };
    Finger* Find(int fingerId);
    void AdvanceWheel();

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    float wheelNotches_ = 0;  ///< turned but not yet shown as a move
    bool wheelLift_ = false;  ///< the wheel's fingers have moved and lift next
};

}  // namespace crumple::platform
