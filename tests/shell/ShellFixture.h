#pragma once

#include <string>

#include "match/MatchComponents.h"
#include "platform/app/InputSystem.h"
#include "platform/scene/Scene.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {

/// A headless game with a menu scene the test's keys and pads play, one frame at a time.
class ShellFixture {
public:
    static constexpr const char* MenuScene = R"({"objects": [
      {"name": "Shell", "components": [{"type": "Utils"},
        {"type": "PauseMenu", "menu": "Canvas/PauseMenu", "pauseButton": "Canvas/PauseButton"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "PauseButton", "components": [{"type": "Button"}]},
        {"name": "PauseMenu", "children": [{"name": "Resume", "components": [{"type": "Button"}]}]}
      ]}]})";

    ShellFixture() : game(assets.Path()) {
        match::RegisterGameComponents(game.app.Registry());
        game.app.AddSceneSetup(
            [this](platform::Scene& scene) { scene.AddSystem<platform::InputSystem>(input); });
        assets.Write("scenes/Menu.json", MenuScene);
        game.app.LoadSceneNow("Menu");
        // A mark only the scene loaded first has, to tell a reload.
        game.Scene().CreateObject("FirstLoad");
    }

    /// One frame of 1/60 s with the input given since the last one.
    void Frame() {
        input.BeginFrame();
        game.app.Frame(1.0f / 60);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    void Tap(platform::Key key) {
        input.keys.Press(key);
        Frame();
        input.keys.Release(key);
    }
    bool Shown(const std::string& path) { return game.Scene().Find(path)->ActiveInHierarchy(); }
    bool Reloaded() { return game.Scene().Find("FirstLoad") == nullptr; }
    double GameTime() { return game.app.Time().Time(); }

    TempDir assets;
    TestApp game;
    platform::InputState input;
};

}  // namespace crumple::testing
