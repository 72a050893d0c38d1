// Laying out and hit-testing an arena HUD, headless: what the interface costs the CPU each frame
// before anything is drawn. Read "elements/s" and compare the two runs: the HUD at rest against
// the same HUD with every element animating.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace crumple::platform;

SceneObject& Element(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor,
                     Vec2 position, Vec2 size, bool animated) {
    SceneObject& o = scene.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    if (animated) {
        auto& a = o.AddComponent<Animator>();
        a.clips.push_back({"Show", true, {{0, {0.5f, 0, {0, 20}}}, {0.5f, {}}}});
        a.Play("Show");
    }
    return o;
}

// About the arena HUD: a health bar, the counter and coins, four touch pedals, six upgrade
// items of five parts each, and the win menu.
void BuildHud(Scene& scene, bool animated) {
    SceneObject& hud = scene.CreateObject("Hud");
    hud.AddComponent<Canvas>();
    Transform& root = hud.GetTransform();
    Element(scene, "Health", root, {0, 0}, {24, 24}, {320, 24}, animated).AddComponent<Image>();
    Element(scene, "Counter", root, {0.5f, 0}, {0, 24}, {160, 56}, animated)
        .AddComponent<Text>()
        .text = "5 / 6";
    Element(scene, "Coins", root, {1, 0}, {-24, 24}, {200, 40}, animated).AddComponent<Text>();
    for (int i = 0; i < 4; ++i) {
        SceneObject& pedal =
            Element(scene, "Pedal" + std::to_string(i), root, {i < 2 ? 0.f : 1.f, 1},
                    {(i % 2 ? 180.f : 24.f) * (i < 2 ? 1 : -1), -24}, {140, 140}, animated);
        pedal.AddComponent<Image>();
        pedal.AddComponent<Button>();
    }
    for (int i = 0; i < 6; ++i) {
        SceneObject& item = Element(scene, "Item" + std::to_string(i), root, {1, 1},
                                    {-24 - 120.f * i, -270}, {110, 110}, animated);
        item.AddComponent<Image>().fillMethod = FillMethod::Radial;
        item.AddComponent<Button>();
        for (const char* part : {"Icon", "Badge", "Count", "Video"})
            Element(scene, part, item.GetTransform(), {0.5f, 0.5f}, {0, 0}, {40, 40}, animated)
                .AddComponent<Image>();
    }
    SceneObject& menu = Element(scene, "Menu", root, {0.5f, 0.5f}, {0, 0}, {560, 400}, animated);
    menu.AddComponent<Image>().raycastTarget = true;
    for (const char* part : {"Title", "Reward", "Double", "Continue"})
        Element(scene, part, menu.GetTransform(), {0.5f, 0}, {0, 30}, {300, 70}, animated)
            .AddComponent<Text>();
}

void BM_HudLayoutAndHitTest(benchmark::State& state) {
    App app({CRUMPLE_ASSET_DIR, 1}, PrefsStore::InMemory());
    Scene& scene = app.CurrentScene();
    BuildHud(scene, state.range(0) != 0);
    UiSystem& ui = *scene.GetSystem<UiSystem>();
    ui.SetScreenSize({2340, 1080});
    app.Frame(0);
    std::size_t elements = 0;
    for (auto _ : state) {
        ui.Layout();
        // Three fingers: two pedals and a weapon.
        benchmark::DoNotOptimize(ui.ButtonAt({100, 1000}));
        benchmark::DoNotOptimize(ui.ButtonAt({2250, 950}));
        benchmark::DoNotOptimize(ui.ButtonAt({2000, 600}));
        elements += ui.Elements().size();
    }
    state.counters["elements/s"] =
        benchmark::Counter(static_cast<double>(elements), benchmark::Counter::kIsRate);
    state.counters["elements"] = static_cast<double>(ui.Elements().size());
}
BENCHMARK(BM_HudLayoutAndHitTest)
    ->ArgName("animated")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
