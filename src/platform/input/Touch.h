#pragma once

#include "platform/core/Vec2.h"

namespace crumple::platform {

/// Where a finger is in its life, as seen in one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen during one frame. Positions are screen pixels from the top left.
struct Touch {
    int fingerId = 0;  ///< stays the same from Began to Ended; reused after that
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;  ///< movement since the previous frame (pixels); zero when it began
};

}  // namespace crumple::platform
