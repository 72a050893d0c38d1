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
}

}  // namespace crumple::platform
