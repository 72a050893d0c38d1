#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/input/Touch.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Rect.h"

namespace crumple::platform {

class Button;
class Canvas;
class InputState;
class Scene;
class SceneObject;

/// One element of the interface as the drawing backend sees it this frame, in drawing order.
struct UiElement {
    Ref<SceneObject> object;  ///< its Text, Image, RawImage and Button say what to draw
    Rect screenRect;          ///< screen pixels, after its animation
    float alpha = 1;          ///< animation alpha of it and its parents (0 to 1)
    float pixelScale = 1;     ///< screen pixels per reference pixel, for font sizes and outlines
    bool focused = false;     ///< the keyboard's and pad's focus is on it and shows
};

/// Lays out the scene's canvases on the screen, tells which control a point hits, and presses
/// buttons from the touches of each frame. Pure arithmetic: nothing here draws.
class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene& scene) : scene_(scene) {}

    /// The drawable area (pixels); 1280 × 720 until the window says otherwise.
    void SetScreenSize(Vec2 size) { screen_ = size; }
    Vec2 ScreenSize() const { return screen_; }

    /// Places every active element of every canvas; drawing and hit testing use the result.
    void Layout();
    const std::vector<UiElement>& Elements() const { return elements_; }
    /// The element of `object` in the last layout, or null when it was not laid out (inactive).
    const UiElement* ElementOf(const SceneObject& object) const;

    /// The topmost interactable button under a screen point, or null when there is none or
    /// something that takes touches (a panel, a disabled button) covers it.
    Button* ButtonAt(Vec2 screenPoint) const;
    /// The topmost shown button at a point, whether or not it takes presses.
    Button* TopButtonAt(Vec2 screenPoint) const;

    /// Presses, slides and releases buttons from this frame's touches: a finger holds the button
    /// it landed on, slides onto the next one it moves over, and clicks on lifting over it.
    void HandleTouches(const std::vector<Touch>& touches);
    /// This frame's touches, then the menu keys and pad buttons on the focus (which consumes
    /// the presses it acts on), or the keys to a key capture that listens.
    void HandleInput(InputState& input);
    /// What a button went through, for a recorder: a press, a release, a release that clicks.
    enum class ButtonEvent { Down, Up, UpClick };
    /// Called for every press and release of the scene's buttons, whoever made it.
    std::function<void(Button&, ButtonEvent)> buttonWatch;

    /// The button the keys and pad act on while its focus shows, else null.
    Button* FocusedButton() const { return navigator_.Shown(); }

    void OnSceneLoaded() override { Layout(); }
    /// Lays out again, unless nobody sees the run.
    void Render() override;

private:
    struct Pose {
        float scale = 1;
        Vec2 offset;
        Vec2 Apply(Vec2 p) const { return p * scale + offset; }
    };
    void LayoutCanvas(Canvas& canvas);
    void LayoutObject(SceneObject& object, const Rect& parentRect, const Pose& parentPose,
                      float alpha);
    void Hold(int fingerId, Button* button);

    Scene& scene_;
    Vec2 screen_ = {1280, 720};
    Rect canvasArea_;  ///< of the canvas being laid out (reference pixels), for narrow placements
    std::vector<UiElement> elements_;
    std::vector<Canvas*> canvases_;  ///< kept between layouts, so a layout allocates nothing
    std::map<int, Ref<Button>> held_;
    FocusNavigator navigator_;
};

}  // namespace crumple::platform
