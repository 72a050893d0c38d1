/*
 * Checks when a renderer counts as visible and when its object is told so. Visibility is refreshed
 * as frames run, so each test places cameras and boxes, attaches a listening component, steps the
 * app and only then looks. IsVisible() gives the present state, while the recorder's counters show
 * how often that state changed.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace crumple::testing {
namespace {

using platform::Vec3;

/// Counts the visibility reports its object receives.
class VisibilityRecorder : public platform::Component {
public:
    int becameVisible = 0;
    int becameInvisible = 0;
    bool ListensForVisibility() const override { return true; }
    void OnBecameVisible() override { ++becameVisible; }
    void OnBecameInvisible() override { ++becameInvisible; }
};

class VisibilityTest : public ::testing::Test {
protected:
    // Members are initialised in this order: the app first, then the scene it loads, then the
    // fixture that refers to that scene. Reordering them would use something not yet built.
    TestApp app;
    platform::Scene& scene = app.app.LoadEmptyScene();
    RenderFixture fixture{scene};
};

TEST_F(VisibilityTest, ReportsOnceWhenARendererEntersAndLeavesTheView) {
    fixture.AddCamera({0, 2, -10}, {0, 0, 0});
    auto& box = fixture.AddBox("Box", {0, 0, 0}, {1, 1, 1}, platform::Color::Red());
    auto& recorder = box.Object().AddComponent<VisibilityRecorder>();
    EXPECT_FALSE(box.IsVisible()) << "nothing is visible before the first pass";

    app.Frames(3);
    EXPECT_TRUE(box.IsVisible());
    // Three frames in view give a single report, because reports mark a change and not a state.
    EXPECT_EQ(recorder.becameVisible, 1);
    EXPECT_EQ(recorder.becameInvisible, 0);

    box.GetTransform().SetPosition({0, 0, -30});  // behind the camera
    app.Frames(3);
    EXPECT_FALSE(box.IsVisible());
    EXPECT_EQ(recorder.becameInvisible, 1);

    // The box goes from one unseen place to another, so no further report is due. The count of one
    // at the end of the test covers this move too.
    box.GetTransform().SetPosition({0, 0, 500});  // beyond the far clip
    app.Frames(1);
    EXPECT_FALSE(box.IsVisible());
    box.GetTransform().SetPosition({0, 0, 20});
    app.Frames(1);
    EXPECT_EQ(recorder.becameVisible, 2);
    EXPECT_EQ(recorder.becameInvisible, 1);
}

TEST_F(VisibilityTest, DisabledHiddenOrUnseenRenderersAreNotVisible) {
    fixture.AddCamera({0, 2, -10}, {0, 0, 0});
    auto& disabled = fixture.AddBox("Disabled", {-2, 0, 0}, {1, 1, 1}, platform::Color::Red());
    auto& hidden = fixture.AddBox("Hidden", {2, 0, 0}, {1, 1, 1}, platform::Color::Red());
    auto& aside = fixture.AddBox("Aside", {60, 0, 0}, {1, 1, 1}, platform::Color::Red());
    auto& sprite = scene.CreateObject("Sprite").AddComponent<platform::SpriteRenderer>();
    auto& unheard = fixture.AddBox("Unheard", {0, 0, 0}, {1, 1, 1}, platform::Color::Red());
    // The recorder is attached to make these renderers take part; its counts are not read here.
    // The hidden box gets its own below, because that one is checked.
    for (platform::Renderer* r :
         std::initializer_list<platform::Renderer*>{&disabled, &aside, &sprite})
        r->Object().AddComponent<VisibilityRecorder>();
    auto& recorder = hidden.Object().AddComponent<VisibilityRecorder>();
    app.Frames(1);
    // Both must be visible first, or the later checks that they are not would prove nothing.
    ASSERT_TRUE(disabled.IsVisible());
    ASSERT_TRUE(hidden.IsVisible());
    EXPECT_FALSE(aside.IsVisible()) << "far to the side of a 60° view";
    EXPECT_TRUE(sprite.IsVisible()) << "sprites take part like meshes";
    EXPECT_FALSE(unheard.IsVisible()) << "in view, but nothing on its object listens";

    // Two different ways to vanish: the first switches off only the renderer, the second
    // deactivates the whole object and its recorder with it.
    disabled.SetEnabled(false);
    hidden.Object().SetActive(false);
    app.Frames(1);
    EXPECT_FALSE(disabled.IsVisible());
    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_EQ(recorder.becameInvisible, 0) << "an inactive object's components hear nothing";
}

TEST_F(VisibilityTest, AnyEnabledCameraMakesARendererVisible) {
    // The camera stands at z = -10 and looks towards z = -20, so the box at the origin is behind
    // it.
    auto& main = fixture.AddCamera({0, 2, -10}, {0, 0, -20});  // looking away
    fixture.AddCamera({40, 2, 0}, {0, 0, 0}, "Untagged");
    auto& box = fixture.AddBox("Box", {0, 0, 0}, {1, 1, 1}, platform::Color::Red());
    box.Object().AddComponent<VisibilityRecorder>();
    app.Frames(1);
    EXPECT_TRUE(box.IsVisible()) << "seen by the second camera";
    EXPECT_TRUE(platform::RenderSystem::Of(scene)->BuildDrawList().opaque.empty())
        << "but the main camera does not draw it";

    scene.Find("Untagged")->GetComponent<platform::Camera>()->SetEnabled(false);
    app.Frames(1);
    EXPECT_FALSE(box.IsVisible());
    main.SetEnabled(false);
    app.Frames(1);
    EXPECT_FALSE(box.IsVisible()) << "no camera sees anything";
}

TEST_F(VisibilityTest, AHandlerMayDestroyWhatItHears) {
    fixture.AddCamera({0, 2, -10}, {0, 0, 0});
    auto& a = fixture.AddBox("A", {0, 0, 0}, {1, 1, 1}, platform::Color::Red());
    fixture.AddBox("B", {1, 0, 0}, {1, 1, 1}, platform::Color::Red());
    struct DestroyOther : platform::Component {
        bool ListensForVisibility() const override { return true; }
        // Find("B") is dereferenced unchecked, so this may run only while B exists. That holds
        // because A comes into view once and stays there, which gives one call over both frames.
        void OnBecameVisible() override { GetScene().DestroyImmediate(*GetScene().Find("B")); }
    };
    a.Object().AddComponent<DestroyOther>();
    // The first frame delivers the report and destroys B; the second shows that the app keeps
    // running without it.
    app.Frames(2);
    EXPECT_EQ(scene.Find("B"), nullptr);
    EXPECT_TRUE(a.IsVisible());
}

}  // namespace
}  // namespace crumple::testing
