/*
 * Flattens the scene's canvases into a list of elements in drawing order, then finds and presses
 * buttons through that list. A parent is appended before its children, so later elements lie on
 * top and hit tests walk the list backwards. Hit tests see the last layout, not changes made
 * since. `held_` remembers which button each finger is on from one frame's touches to the next.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <optional>

#include "platform/core/GameTime.h"
#include "platform/input/InputState.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ElementPlacement.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/KeyCapture.h"
#include "platform/ui/StackLayout.h"

namespace crumple::platform {

void UiSystem::Render() {
    if (scene_.GetEngine().Presents())
        Layout();
}

// Rebuilds the list in place, so a pointer from ElementOf must not be kept across a layout.
void UiSystem::Layout() {
    elements_.clear();
    scene_.FindObjectsOfType(canvases_);
    // A stable insertion sort: std::stable_sort takes a buffer from the heap on every layout,
    // and a scene holds a handful of canvases, mostly in order already.
    for (std::size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* canvas = canvases_[i];
        std::size_t j = i;
        // The strict comparison leaves canvases of equal order as they were found. With orders 0,
        // 2, 1 the 2 moves up one place and the 1 drops in before it.
        for (; j > 0 && canvas->sortOrder < canvases_[j - 1]->sortOrder; --j)
            canvases_[j] = canvases_[j - 1];
        canvases_[j] = canvas;
    }
    for (Canvas* canvas : canvases_) {
        // A canvas inside another is laid out as part of the outer one.
        const Transform* parent = canvas->GetTransform().Parent();
        if (!parent || !parent->Object().GetComponentInParent<Canvas>())
            LayoutCanvas(*canvas);
    }
    if (const Button* focused = navigator_.Shown()) {
        for (auto& e : elements_)
            e.focused = e.object.Get() == &focused->Object();
    }
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    float scale = canvas.ScaleFor(screen_);
    Pose pose{scale, {0, 0}};
    SceneObject& root = canvas.Object();
    Rect area = canvas.CanvasRect(screen_);
    // Set before the children are visited: LayoutObject passes it to placements and stacks at any
    // depth.
    canvasArea_ = area;
    elements_.push_back({&root, {0, 0, screen_.x, screen_.y}, 1, scale});
    for (Transform* child : root.GetTransform().Children())
        LayoutObject(child->Object(), area, pose, 1);
}

void UiSystem::LayoutObject(SceneObject& object, const Rect& parentRect, const Pose& parentPose,
                            float alpha) {
    // Children are reached only through their parent, so an inactive object hides its whole
    // subtree.
    if (!object.ActiveSelf())
        return;
    std::optional<Anchors> anchors = PlacementOf(object, canvasArea_);
    // An object without anchors fills its parent's rectangle and scales about the middle.
    Rect rect = anchors ? PlaceByAnchors(parentRect, *anchors) : parentRect;
    Vec2 fraction = anchors ? anchors->pivot : Vec2{0.5f, 0.5f};
    auto* stack = object.GetComponent<StackLayout>();
    if (stack)
        rect = stack->Close(rect, fraction, canvasArea_);
    Pose pose = parentPose;
    if (const auto* animator = object.GetComponent<Animator>(); animator && animator->IsEnabled()) {
        AnimationPose a = animator->Pose();
        // Scale about the element's pivot, then move: the composed map stays p * s + t.
        Vec2 pivot = rect.Min() + rect.Size().Scaled(fraction);
        // With pivot 100, scale 2 and no movement this is -100: point 100 maps to 200 - 100 = 100
        // and stays put, while 110 maps to 120.
        Vec2 local = pivot * (1 - a.scale) + a.position;
        pose = {parentPose.scale * a.scale, parentPose.Apply(local)};
        alpha *= a.alpha;
    }
    // Only the stored rectangle is in screen pixels. Children get the unposed `rect` together with
    // the pose, otherwise the scale would be applied to them twice.
    Vec2 lo = pose.Apply(rect.Min());
    Rect screen{lo.x, lo.y, rect.width * pose.scale, rect.height * pose.scale};
    elements_.push_back({&object, screen, alpha, pose.scale});
    for (Transform* child : object.GetTransform().Children())
        LayoutObject(child->Object(), stack ? stack->ChildArea(child->Object()) : rect, pose,
                     alpha);
}

const UiElement* UiSystem::ElementOf(const SceneObject& object) const {
    for (const auto& e : elements_) {
        if (e.object.Get() == &object)
            return &e;
    }
    return nullptr;
}

// A disabled button on top gives null, not the button beneath it.
Button* UiSystem::ButtonAt(Vec2 screenPoint) const {
    Button* top = TopButtonAt(screenPoint);
    return top && top->interactable ? top : nullptr;
}

Button* UiSystem::TopButtonAt(Vec2 screenPoint) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        SceneObject* object = it->object.Get();
        // An object may have gone since the last layout.
        if (!object || !it->screenRect.Contains(screenPoint))
            continue;
        // Tested before the graphics, so that a button's own image does not block it.
        if (auto* button = object->GetComponent<Button>(); button && button->IsActiveAndEnabled())
            return button;
        for (const Graphic* g : object->GetComponents<Graphic>()) {
            if (g->raycastTarget && g->IsActiveAndEnabled())
                return nullptr;
        }
    }
    return nullptr;
}

// Moves a finger's hold to `button`, or to nothing when it is null. A held button that no longer
// exists reads as null, like a finger that holds none.
void UiSystem::Hold(int fingerId, Button* button) {
    auto it = held_.find(fingerId);
    Button* current = it == held_.end() ? nullptr : it->second.Get();
    if (current == button) {
        // It let go when it was hidden or disabled; a finger moving on it takes hold again.
        if (button && !button->IsPressed())
            button->PointerDown();
        return;
    }
    // Let go without a click, since the finger slid away, and before the next button goes down.
    if (current)
        current->PointerUp(false);
    if (button) {
        button->PointerDown();
        held_[fingerId] = button;
    } else {
        held_.erase(fingerId);
    }
}

void UiSystem::HandleTouches(const std::vector<Touch>& touches) {
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                // A finger landing on a control that takes no presses is told so, once.
                if (Button* top = TopButtonAt(t.position); top && !top->interactable)
                    top->Refuse();
                Hold(t.fingerId, ButtonAt(t.position));
                break;
            case TouchPhase::Moved:
                Hold(t.fingerId, ButtonAt(t.position));
                break;
            // A resting finger is not tested again, so a button that moves under it is not pressed
            // until the finger moves.
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                auto it = held_.find(t.fingerId);
                if (it == held_.end())
                    break;
                if (Button* b = it->second.Get()) {
                    // A click needs the finger to lift with the held button still topmost and
                    // interactable. A canceled touch releases it without one.
                    bool click = t.phase == TouchPhase::Ended && ButtonAt(t.position) == b;
                    b->PointerUp(click);
                }
                held_.erase(it);
                break;
            }
        }
    }
}

void UiSystem::HandleInput(InputState& input) {
    // Touches come first, so on-screen buttons still answer while a key capture takes the keys.
    HandleTouches(input.touches.Touches());
    // A key being bound is no menu key: the focus waits until the binding is done.
    if (auto* capture = scene_.FindObjectOfType<KeyCapture>(); capture && capture->Take(input))
        return;
    navigator_.Update(*this, input, scene_.Time().UnscaledDeltaTime());
}

}  // namespace crumple::platform
