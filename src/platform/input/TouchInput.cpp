#include "platform/input/TouchInput.h"

#include <algorithm>

namespace crumple::platform {

TouchInput::Finger* TouchInput::Find(int fingerId) {
    for (auto& f : fingers_) {
        if (f.id == fingerId && !f.lifted)
            return &f;
    }
    return nullptr;
}

void TouchInput::FingerDown(int fingerId, Vec2 position) {
    // A down for a finger still held means its up got lost: treat it as lifted there.
    if (Finger* stale = Find(fingerId))
        stale->lifted = true;
    fingers_.push_back({fingerId, position, position});
}

void TouchInput::FingerMove(int fingerId, Vec2 position) {
    if (Finger* f = Find(fingerId)) {
        f->position = position;
        f->movedSinceFrame = true;
    }
}

void TouchInput::FingerUp(int fingerId, Vec2 position) {
    if (Finger* f = Find(fingerId)) {
        if (!(f->position == position))
            f->movedSinceFrame = true;
        f->position = position;
        f->lifted = true;
    }
}

void TouchInput::FingerCancel(int fingerId) {
    if (Finger* f = Find(fingerId)) {
        f->lifted = true;
        f->canceled = true;
    }
}

void TouchInput::CancelAll() {
    for (auto& f : fingers_) {
        if (!f.lifted)
            f.lifted = f.canceled = true;
    }
}

void TouchInput::Wheel(Vec2 at, float notches) {
    // Far enough apart that closing in by several notches never crosses them over.
    constexpr float HalfSpread = 200;
    if (!Find(WheelFingerId)) {
        FingerDown(WheelFingerId, {at.x - HalfSpread, at.y});
        FingerDown(WheelFingerId - 1, {at.x + HalfSpread, at.y});
        wheelLift_ = false;
    }
    wheelNotches_ += notches;
}

void TouchInput::AdvanceWheel() {
    Finger* left = Find(WheelFingerId);
    Finger* right = Find(WheelFingerId - 1);
    if (!left || !right)
        return;
    if (wheelLift_ && wheelNotches_ == 0) {
        FingerUp(WheelFingerId, left->position);
        FingerUp(WheelFingerId - 1, right->position);
        wheelLift_ = false;
        return;
    }
    if (!left->reported || wheelNotches_ == 0)
        return;
    float step = wheelNotches_ * WheelPixelsPerNotch * 0.5f;
    FingerMove(WheelFingerId, {left->position.x + step, left->position.y});
    FingerMove(WheelFingerId - 1, {right->position.x - step, right->position.y});
    wheelNotches_ = 0;
    wheelLift_ = true;
}

void TouchInput::BeginFrame() {
    touches_.clear();
    std::vector<Finger> kept;
    for (Finger& f : fingers_) {
        Touch t{f.id, TouchPhase::Stationary, f.position, f.position - f.framePosition};
        if (!f.reported) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = {0, 0};
        } else if (f.lifted) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        } else if (f.movedSinceFrame) {
            t.phase = TouchPhase::Moved;
        }
        touches_.push_back(t);
        // A finger lifted before any frame saw it stays one more frame, to show its end.
        bool done = f.reported && f.lifted;
        f.reported = true;
        f.movedSinceFrame = false;
        f.framePosition = f.position;
        if (!done)
            kept.push_back(f);
    }
    fingers_ = std::move(kept);
    // Moves and lifts made here are seen by the next frame, as a finger's would be.
    AdvanceWheel();
}

}  // namespace crumple::platform
