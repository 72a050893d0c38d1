#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {

/// Records what interface controls call on it.
class Probe : public platform::Component {
public:
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    void SetCount(int n) { calls.push_back("SetCount " + std::to_string(n)); }
    // std::to_string writes six decimals, so 0.5 is logged as SetLevel 0.500000.
    void SetLevel(float f) { calls.push_back("SetLevel " + std::to_string(f)); }
    void SetFlag(bool b) { calls.push_back(std::string("SetFlag ") + (b ? "true" : "false")); }
    void SetName(const std::string& s) { calls.push_back("SetName " + s); }
    void SetTarget(platform::SceneObject* o) {
        calls.push_back("SetTarget " + (o ? o->name : std::string("none")));
    }

    // A scene's onClick and similar fields name operations by these strings.
    static void DescribeOperations(platform::OperationList<Probe>& ops) {
        ops.Operation("Ping", &Probe::Ping)
            .Operation("SetCount", &Probe::SetCount)
            .Operation("SetLevel", &Probe::SetLevel)
            .Operation("SetFlag", &Probe::SetFlag)
            .Operation("SetName", &Probe::SetName)
            .Operation("SetTarget", &Probe::SetTarget);
    }
};

/// A headless game whose scenes are written by the test, with the interface laid out on a
/// screen of the test's size.
class UiFixture {
public:
    // Probe must be registered before a scene that names it is loaded.
    UiFixture() : app(assets.Path()) { app.app.Registry().Register<Probe>("Probe"); }

    /// Loads a scene of these root objects (a JSON array's contents).
    platform::Scene& Load(const std::string& objects, platform::Vec2 screen = {1280, 720}) {
        assets.Write("scenes/Ui.json", "{\"objects\": [" + objects + "]}");
        platform::Scene& scene = app.app.LoadSceneNow("Ui");
        Ui().SetScreenSize(screen);
        Ui().Layout();
        return scene;
    }
    /// Copies the game's two font faces into the test's asset folder, for tests that draw text.
    /// Copies, not links: a test may damage them.
    void CopyShippedFonts() {
        std::filesystem::create_directories(assets.Path() / "fonts");
        for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
            std::filesystem::copy_file(std::filesystem::path(CRUMPLE_ASSET_DIR) / "fonts" / face,
                                       assets.Path() / "fonts" / face,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    platform::UiSystem& Ui() { return *app.Scene().GetSystem<platform::UiSystem>(); }
    platform::Rect RectOf(const std::string& path) {
        const platform::UiElement* e = Ui().ElementOf(*app.Scene().Find(path));
        return e ? e->screenRect : platform::Rect{-1, -1, -1, -1};
    }
    template <class T>
    T& Get(const std::string& path) {
        return *app.Scene().Find(path)->GetComponent<T>();
    }

    // Declared before app, whose constructor takes its path, and so also destroyed after it.
    TempDir assets;
    TestApp app;
};

}  // namespace crumple::testing
