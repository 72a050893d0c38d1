/*
 * Runs clips from scene data on a UI element and checks the resulting alpha and screen rectangle.
 * A test plays a state, advances frames of a chosen length, and then reads the element after a
 * fresh layout. The clip is blended over the element's resting layout, so expected values start
 * from the 100 by 40 box centred on (200, 100). The last test feeds in malformed clips and checks
 * where the loader places the error.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/GameTime.h"
#include "platform/scene/DataError.h"
#include "platform/ui/Animator.h"

namespace crumple::testing {
namespace {

using platform::Animator;

// A pop-in: from half size, transparent and 40 px low to rest in 0.5 s; and a looping blink.
constexpr const char* Scene = R"({"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Reward", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
         "anchoredPosition": [200, 100], "sizeDelta": [100, 40]},
        {"type": "Animator", "clips": [
            {"name": "Show", "keys": [{"time": 0, "scale": 0.5, "alpha": 0, "position": [0, 40]},
                                      {"time": 0.5}]},
            {"name": "Blink", "loop": true, "keys": [{"time": 0, "alpha": 1},
                                                     {"time": 0.2, "alpha": 0},
                                                     {"time": 0.4, "alpha": 1}]}]}],
     "children": [{"name": "Icon", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [20, 20]}]}]}
]})";

// Loads the scene before each test, so no clip state carries over. Element lays out the canvas
// before reading, because the rectangle and alpha of an element are results of the layout. It
// dereferences the lookup directly, so the path must name an object that exists and is laid out.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() { ui.Load(Scene); }
    Animator& Anim() { return ui.Get<Animator>("Hud/Reward"); }
    const platform::UiElement& Element(const char* path) {
        ui.Ui().Layout();
        return *ui.Ui().ElementOf(*ui.app.Scene().Find(path));
    }
    UiFixture ui;
};

TEST_F(AnimatorTest, RestsUntilPlayedThenBlendsKeysAndHoldsTheLastPose) {
    EXPECT_FLOAT_EQ(Element("Hud/Reward").alpha, 1);
    EXPECT_FLOAT_EQ(Element("Hud/Reward").screenRect.width, 100);

    Anim().Play();  // the default state, "Show"
    // A frame of zero length applies the first key without moving the clip on, so the exact
    // starting pose can be read.
    ui.app.Frames(1, 0.0f);
    const auto& start = Element("Hud/Reward");
    EXPECT_FLOAT_EQ(start.alpha, 0);
    // Half size about the centre pivot (200, 100), moved 40 px down.
    EXPECT_NEAR(start.screenRect.x, 175, 1e-3);
    EXPECT_NEAR(start.screenRect.y, 130, 1e-3);
    // Scaling 100 by 40 to half gives 50 by 20: left is 200 - 25 = 175 and top is 100 - 10 + 40 =
    // 130.
    EXPECT_NEAR(start.screenRect.width, 50, 1e-3);

    ui.app.Frames(15, 1.0f / 60);  // 0.25 s: halfway
    // The second key gives nothing but a time, so the blend runs towards the resting values: alpha
    // from 0 to 1 gives 0.5, scale from 0.5 to 1 gives 0.75 and a width of 75.
    EXPECT_NEAR(Element("Hud/Reward").alpha, 0.5f, 1e-3);
    EXPECT_NEAR(Element("Hud/Reward").screenRect.width, 75, 1e-2);
    EXPECT_TRUE(Anim().IsPlaying());

    // One more second runs well past the 0.5 s end. Without a loop the clip stops there and the
    // element stays in its resting box, with its corner at (150, 80).
    ui.app.Frames(60, 1.0f / 60);
    const auto& end = Element("Hud/Reward");
    EXPECT_FLOAT_EQ(end.alpha, 1);
    EXPECT_NEAR(end.screenRect.x, 150, 1e-3);
    EXPECT_NEAR(end.screenRect.y, 80, 1e-3);
    EXPECT_FALSE(Anim().IsPlaying());
}

TEST_F(AnimatorTest, ChildrenScaleMoveAndFadeWithTheirAnimatedParent) {
    Anim().Play("Show");
    ui.app.Frames(1, 0.0f);
    const auto& icon = Element("Hud/Reward/Icon");
    // The icon sits at the parent's top left (150, 80) at rest; at half scale about (200, 100)
    // and 40 px down it lands at (175, 130) with half its size.
    EXPECT_NEAR(icon.screenRect.x, 175, 1e-3);
    EXPECT_NEAR(icon.screenRect.y, 130, 1e-3);
    EXPECT_NEAR(icon.screenRect.width, 10, 1e-3);
    // The icon has no alpha or clip of its own; the 0 comes from its parent.
    EXPECT_FLOAT_EQ(icon.alpha, 0);
}

TEST_F(AnimatorTest, PlayRestartsAndLoopsWrapWhileAPausedGameFreezesTheClip) {
    Anim().Play("Blink");
    ui.app.Frames(30, 1.0f / 60);  // 0.5 s = one loop and 0.1 s
    // 0.1 s into the second round lies midway between alpha 1 at 0 and alpha 0 at 0.2 s.
    EXPECT_NEAR(Element("Hud/Reward").alpha, 0.5f, 1e-3);
    EXPECT_TRUE(Anim().IsPlaying());

    ui.app.app.Time().timeScale = 0;
    ui.app.Frames(10, 1.0f / 60);
    EXPECT_NEAR(Element("Hud/Reward").alpha, 0.5f, 1e-3);

    Anim().unscaledTime = true;  // a pause menu animates on real time
    ui.app.Frames(6, 1.0f / 60);
    // The clip time is not wrapped at the 0.4 s loop length: 0.5 s from before the pause plus six
    // real frames of 1/60 s make 0.6.
    EXPECT_NEAR(Anim().ClipTime(), 0.6, 1e-4);

    int before = Anim().playCount;
    Anim().Play("Blink");
    // Playing the state that is already running counts as a new play and starts again from 0.
    EXPECT_EQ(Anim().playCount, before + 1);
    EXPECT_DOUBLE_EQ(Anim().ClipTime(), 0);
}

TEST_F(AnimatorTest, AStateWithoutAClipLeavesTheElementAtRest) {
    Anim().Play("Missing");
    ui.app.Frames(3);
    EXPECT_FLOAT_EQ(Element("Hud/Reward").alpha, 1);
    EXPECT_FALSE(Anim().IsPlaying());
    // The name is kept even though there is no clip to run for it.
    EXPECT_EQ(Anim().currentState, "Missing");
}

TEST(AnimationClipDataTest, BrokenClipsAreDataErrorsAtTheirKey) {
    struct Case {
        const char* clips;
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {R"([{"keys": [{"time": 0}]}])", "/clips/0", "needs a \"name\""},
        {R"([{"name": "A", "keys": []}])", "/clips/0/keys", "at least one key"},
        {R"([{"name": "A", "keys": [{"time": 1}, {"time": 0.5}]}])", "/clips/0/keys/1/time",
         "must not decrease"},
        {R"([{"name": "A", "keys": [{"time": 0, "alpha": 2}]}])", "/clips/0/keys/0/alpha",
         "0 to 1"},
        {R"([{"name": "A", "keys": [{"time": 0, "rotation": 5}]}])", "/clips/0/keys/0/rotation",
         "unknown key field"},
        {R"([{"name": "A", "keys": [{"scale": 1}]}])", "/clips/0/keys/0", "needs a \"time\""},
    };
    for (const Case& c : cases) {
        UiFixture ui;
        try {
            // The animator is the first component of the first object, which gives the fixed front
            // part of the expected path; the case adds the rest.
            ui.Load(std::string(R"({"name": "A", "components": [{"type": "Animator", "clips": )") +
                    c.clips + "}]}");
            // Reached when the load did not throw. It records a failure without ending the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << c.clips << " loaded";
        } catch (const platform::DataError& e) {
            EXPECT_EQ(e.JsonPath(), std::string("/objects/0/components/0") + c.path) << c.clips;
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Ui.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace crumple::testing
