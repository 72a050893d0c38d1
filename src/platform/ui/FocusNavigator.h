#pragma once

#include <array>
#include <utility>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/input/InputAction.h"
#include "platform/scene/Ref.h"
#include "platform/ui/FocusCandidates.h"
#include "platform/ui/Rect.h"

namespace crumple::platform {

class Button;
class InputState;
class MenuPanel;
class UiSystem;

/// The keyboard's and pad's way through the interface: a focus on one button of the topmost
/// shown MenuPanel, moved to the nearest button in the direction pressed (stopping at the last
/// one: it does not wrap), pressed with confirm. It shows only while the player works the menus
/// with keys or a pad; a touch or a mouse move hides it, and the first key press after that
/// shows it again where it was without acting. Presses it acts on are consumed, so that nothing
/// else in the frame reacts to them too.
class FocusNavigator {
public:
    static constexpr float RepeatDelay = 0.4f;      ///< a held direction repeats after this (s)
    static constexpr float RepeatInterval = 0.12f;  ///< and then this often (s)

    /// Reads this frame's input against the last layout of `ui`; `seconds` is the unscaled
    /// length of the last frame (menus work while the game is paused).
    void Update(const UiSystem& ui, InputState& input, float seconds);

    /// The focused button while the focus shows, else null.
    Button* Shown() const { return shown_ ? focus_.Get() : nullptr; }
    /// The focused button, shown or not.
    Button* Focus() const { return focus_.Get(); }

private:
    struct Direction {
        InputAction action;
        Vec2 step;  ///< on screen, y down
        bool down = false;
        bool blocked = false;  ///< held from before the panel showed: waits for a release
        float heldFor = 0;
        float nextRepeat = 0;
    };

    void Refocus(const MenuPanel& panel, const std::vector<FocusCandidate>& candidates,
                 bool newPanel);
    /// Whether the direction fires this frame (pressed, or held past its repeat).
    bool Fires(Direction& d, const InputState& input, float seconds, bool usable);
    /// Notes where the focus is now.
    void Track(const std::vector<FocusCandidate>& candidates);
    void ReleaseConfirm(const InputState& input);
    /// Moves the focus and presses the focused button as this frame's presses ask.
    void Act(InputState& input, const std::array<bool, 4>& fired,
             const std::vector<FocusCandidate>& candidates, bool wasShown);

    bool shown_ = false;  ///< as of the last update
    Ref<MenuPanel> panel_;
    Ref<Button> focus_;
    /// Where the focus was in panels another one went over (the garage under its shop), to
    /// go back there when they are on top again.
    std::vector<std::pair<Ref<MenuPanel>, Ref<Button>>> covered_;
    Rect focusRect_;    ///< where the focus was last seen, to find its nearest heir
    Ref<Button> held_;  ///< pressed by confirm and not yet let go (hold controls)
    std::array<Direction, 4> directions_ = {{{InputAction::MenuUp, {0, -1}},
                                             {InputAction::MenuDown, {0, 1}},
                                             {InputAction::MenuLeft, {-1, 0}},
                                             {InputAction::MenuRight, {1, 0}}}};
};

}  // namespace crumple::platform
