#pragma once

#include <vector>

#include "platform/core/Vec2.h"
#include "platform/ui/Rect.h"

namespace crumple::platform {

class Button;
class MenuPanel;
class UiSystem;

/// A control the keyboard's and pad's focus may land on, where it was last laid out.
struct FocusCandidate {
    Button* button;
    Rect rect;  ///< screen pixels
};

/// The controls of `panel` (not those of a panel inside it) in the last layout of `ui` that a
/// finger could press too: usable, shown, on the screen and not covered.
std::vector<FocusCandidate> FocusCandidates(const UiSystem& ui, const MenuPanel& panel);

/// The control the focus moves to from `from` (laid out at `fromRect`) when the player presses
/// `step` (a unit direction on screen, y down): the nearest one ahead, those off to the side
/// counting more, so that a move down a column stays in it. Null when nothing lies that way.
Button* NearestThatWay(const std::vector<FocusCandidate>& candidates, const Button* from,
                       const Rect& fromRect, Vec2 step);

}  // namespace crumple::platform
