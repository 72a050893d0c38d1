/*
 * Builds and updates the full-screen view shown while a simulated video plays. Create assembles a
 * canvas from code, using the local helpers to place, colour and label its parts, and keeps
 * references to the countdown text and the progress fill. Refresh copies the runtime's remaining
 * time and progress into those two, so it has to be called again as time passes. The close button
 * works the other way: its Close operation asks the runtime to end the video.
 */
#include "platform/ads/AdVideoOverlay.h"

#include <cmath>
#include <string>

#include "platform/ads/AdNetworks.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/MenuPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace crumple::platform {

namespace {

/// An element of the overlay: anchored at `anchor` of its parent (both anchors alike), or
/// stretched over it when `size` is zero.
SceneObject& Element(Scene& scene, const char* name, SceneObject& parent, Vec2 anchor,
                     Vec2 position, Vec2 size) {
    // The pivot equals the anchor, so `position` is the inset from that same edge or corner: the
    // close control at anchor {1, 0} with {-24, 24} has its corner 24 units inside both edges.
    // When stretched, `anchor` is ignored and the zero size means exactly as large as the parent.
    SceneObject& object = scene.CreateObject(name, &parent.GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    bool stretch = size.x == 0 && size.y == 0;
    rect.anchorMin = stretch ? Vec2{0, 0} : anchor;
    rect.anchorMax = stretch ? Vec2{1, 1} : anchor;
    rect.pivot = stretch ? Vec2{0.5f, 0.5f} : anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

// Images let touches through unless asked to block them; in the overlay the backdrop and the close
// control ask.
Image& Fill(SceneObject& object, Color color, bool blocksTouches = false) {
    auto& image = object.AddComponent<Image>();
    image.color = color;
    image.raycastTarget = blocksTouches;
    return image;
}

Text& Label(SceneObject& object, std::string text, float size, FontFace font,
            TextAlignment alignment = TextAlignment::MiddleCenter) {
    auto& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.font = font;
    label.alignment = alignment;
    label.outlineWidth = 2;
    label.outlineColor = {0.03f, 0.03f, 0.05f, 1};
    return label;
}

/// Each network's advertisements wear their own colour, so a tester sees which one plays.
Color NetworkColor(AdNetworkId network) {
    switch (network) {
        case AdNetworkId::VideoNetwork:
            return {0.86f, 0.26f, 0.22f, 1};
        case AdNetworkId::ZoneNetwork:
            return {0.2f, 0.46f, 0.88f, 1};
        case AdNetworkId::CacheNetwork:
            return {0.95f, 0.64f, 0.14f, 1};
    }
    return Color::White();
}

/// A placeholder advertisement: a car on a road under the network's colour.
void Picture(Scene& scene, SceneObject& overlay, const AdVideo& video) {
    SceneObject& picture = Element(scene, "Picture", overlay, {0.5f, 0.5f}, {0, 0}, {880, 440});
    Fill(picture, NetworkColor(video.network));
    constexpr Color Dark = {0.12f, 0.12f, 0.14f, 1};
    // The car is measured from the picture's edge at anchor y 1. The road is 96 high, so the
    // wheels at -96 stand on its rim and reach 174. The body spans 128 to 220, and the cabin
    // starts at 218, overlapping it by 2 so that no gap shows.
    Fill(Element(scene, "Road", picture, {0.5f, 1}, {0, 0}, {880, 96}), Dark);
    Fill(Element(scene, "Stripe", picture, {0.5f, 1}, {0, -44}, {600, 8}), {0.95f, 0.9f, 0.5f, 1});
    Fill(Element(scene, "Cabin", picture, {0.5f, 1}, {-20, -218}, {210, 72}),
         {0.3f, 0.36f, 0.46f, 1});
    Fill(Element(scene, "Body", picture, {0.5f, 1}, {0, -128}, {380, 92}),
         {0.97f, 0.97f, 0.97f, 1});
    Fill(Element(scene, "Headlight", picture, {0.5f, 1}, {176, -186}, {24, 18}),
         {1, 0.95f, 0.6f, 1});
    Fill(Element(scene, "TailLight", picture, {0.5f, 1}, {-178, -186}, {20, 18}),
         {0.85f, 0.1f, 0.1f, 1});
    Fill(Element(scene, "WheelRear", picture, {0.5f, 1}, {-115, -96}, {78, 78}), Dark);
    Fill(Element(scene, "WheelFront", picture, {0.5f, 1}, {115, -96}, {78, 78}), Dark);
    // The texts are measured from the opposite edge: the title takes 28 to 100 and the tagline 100
    // to 140, which clears the cabin, whose roof is 150 from that edge.
    Label(Element(scene, "Title", picture, {0.5f, 0}, {0, 28}, {840, 72}), "CRUMPLE", 64,
          FontFace::Bold);
    Label(Element(scene, "Tagline", picture, {0.5f, 0}, {0, 100}, {840, 40}),
          "Your advertisement here", 30, FontFace::Regular);
}

}  // namespace

SceneObject& AdVideoOverlay::Create(Scene& scene, const AdVideo& video) {
    SceneObject& root = scene.CreateObject(ObjectName);
    root.AddComponent<Canvas>().sortOrder = SortOrder;
    auto& overlay = root.AddComponent<AdVideoOverlay>();
    overlay.rewarded_ = video.rewarded;
    // The zero size stretches the backdrop over the whole canvas, and as a touch target it catches
    // what lands beside the close control.
    Fill(Element(scene, "Screen", root, {0, 0}, {0, 0}, {0, 0}), {0.02f, 0.02f, 0.04f, 1}, true);
    Picture(scene, root, video);
    Label(Element(scene, "Network", root, {0, 0}, {32, 24}, {520, 48}),
          std::string(AdNetworkName(video.network)) +
              (video.rewarded ? "  rewarded video" : "  video"),
          26, FontFace::Regular, TextAlignment::MiddleLeft);
    overlay.countdown = &Label(Element(scene, "Countdown", root, {0.5f, 0}, {0, 24}, {520, 48}), "",
                               32, FontFace::Bold);
    SceneObject& bar = Element(scene, "ProgressBar", root, {0.5f, 1}, {0, -40}, {880, 14});
    Fill(bar, {1, 1, 1, 0.2f});
    overlay.progress = &Fill(Element(scene, "Fill", bar, {0, 0}, {0, 0}, {0, 0}), Color::White());
    overlay.progress->fillMethod = FillMethod::Horizontal;
    SceneObject& close = Element(scene, "Close", root, {1, 0}, {-24, 24}, {72, 72});
    Fill(close, {0, 0, 0, 0.55f}, true);
    auto& button = close.AddComponent<Button>();
    // The button finds its action by name: the operation text has to match the one
    // DescribeOperations registers, and the target must be the object that carries the component.
    button.onClick.target = &root;
    button.onClick.component = "AdVideoOverlay";
    button.onClick.operation = "Close";
    // Keys and pads close it too (back is a skip, as the X is), and while it shows the menu keys
    // stay with it: Escape skips the video instead of quitting the garage under it.
    auto& panel = root.AddComponent<MenuPanel>();
    panel.firstSelected = &button;
    panel.backButton = &button;
    Label(scene.CreateObject("Label", &close.GetTransform()), "X", 40, FontFace::Bold);
    scene.DontDestroyOnLoad(root);
    // Activated last, when the parts and the references to them are in place.
    scene.Activate(root);
    return root;
}

void AdVideoOverlay::Refresh(const AdRuntime& runtime) {
    // Rounds up, so 4.2 s left reads 5 and 0 appears only when practically nothing is left. The
    // small subtraction keeps a rounding error such as 3.0000000001 from showing as 4.
    auto seconds = static_cast<int>(std::ceil(runtime.Remaining() - 1e-6));
    if (countdown)
        countdown->text = (rewarded_ ? "Reward in " : "Ends in ") + std::to_string(seconds);
    if (progress)
        progress->fillAmount = static_cast<float>(runtime.Progress());
}

void AdVideoOverlay::Close() {
    GetScene().GetEngine().Ads().Runtime().Close();
}

void AdVideoOverlay::DescribeOperations(OperationList<AdVideoOverlay>& operations) {
    operations.Operation("Close", &AdVideoOverlay::Close);
}

}  // namespace crumple::platform
