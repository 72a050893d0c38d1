/*
 * Checks when components get their hooks, by giving objects a Recorder that logs its label and the
 * hook's name, and then comparing the logged lines with the expected order. The tests create
 * objects from JSON files or directly in the scene, and usually clear the log so that only the
 * lines of the step in question remain. Frame lengths are chosen against the physics step of 0.02
 * s, which decides how many FixedStep lines appear.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/scene/AssetLibrary.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::Quat;
using platform::Vec3;
using ::testing::ElementsAre;

// A parent and a child with a recorder each, so that the log shows whether a phase covers the
// whole tree before the next one begins.
constexpr const char* TwoObjectTemplate = R"({"objects": [{
    "name": "Car",
    "components": [{"type": "Recorder", "label": "root"}],
    "children": [{"name": "Wheel", "components": [{"type": "Recorder", "label": "wheel"}]}]
}]})";

class HookOrderTest : public ::testing::Test {
protected:
    // The type has to be registered before a file that names "Recorder" is loaded; an unknown
    // component type is a load error.
    HookOrderTest() : app(assets.Path()) { app.app.Registry().Register<Recorder>("Recorder"); }

    // Must stay above `app`: members are initialised in order of declaration, and the app's
    // constructor takes this folder's path.
    TempDir assets;
    TestApp app;
};

// No frame runs before the first check, so Create and Enable belong to Instantiate itself, while
// Start waits for the first frame.
TEST_F(HookOrderTest, CloneCreatesThenEnablesWholeTreeBeforeReturning) {
    assets.Write("templates/Car.json", TwoObjectTemplate);
    auto car = app.app.Assets().LoadTemplate("templates/Car");
    app.Scene().Instantiate({"templates/Car", car}, Vec3::Zero(), Quat::Identity());

    EXPECT_THAT(Lines(*app.log),
                ElementsAre("root:Create", "wheel:Create", "root:Enable", "wheel:Enable"));

    app.log->lines.clear();
    app.Frames(1, 0.02f);  // exactly one physics step
    EXPECT_THAT(Lines(*app.log),
                ElementsAre("root:Start", "wheel:Start", "root:FixedStep", "wheel:FixedStep",
                            "root:Frame", "wheel:Frame", "root:LateFrame", "wheel:LateFrame"));
}

TEST_F(HookOrderTest, SceneLoadCreatesEveryObjectBeforeEnablingAny) {
    assets.Write("scenes/Arena.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
        {"name": "B", "active": false, "components": [{"type": "Recorder", "label": "b"}]},
        {"name": "C", "components": [{"type": "Recorder", "label": "c", "enabled": false}]}
    ]})");
    app.app.LoadSceneNow("Arena");

    // An inactive object is not created until it is activated; a disabled component is
    // created but not enabled.
    EXPECT_THAT(Lines(*app.log), ElementsAre("a:Create", "c:Create", "a:Enable"));

    app.log->lines.clear();
    // Activation makes up for the skipped creation at once, without a frame in between.
    app.Scene().Find("B")->SetActive(true);
    EXPECT_THAT(Lines(*app.log), ElementsAre("b:Create", "b:Enable"));
}

// A frame of 0.05 s holds two and a half steps, so the remainder must carry over. If it were
// dropped, 10 frames would give 20 steps instead of 25; the two recorders double the counts.
TEST_F(HookOrderTest, PhysicsStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    assets.Write("templates/Car.json", TwoObjectTemplate);
    app.Scene().Instantiate({"t", app.app.Assets().LoadTemplate("templates/Car")}, {}, {});
    app.log->lines.clear();

    app.Frames(10, 0.05f);  // 0.5 s: 25 steps of 0.02 s spread over 10 frames
    EXPECT_EQ(Lines(*app.log, "FixedStep").size(), 2u * 25);
    EXPECT_EQ(Lines(*app.log, "Frame").size(), 2u * 10);

    app.log->lines.clear();
    // Stops only the physics steps; Frame hooks go on at the usual one per frame.
    app.app.Time().timeScale = 0;
    app.Frames(10, 0.05f);
    EXPECT_TRUE(Lines(*app.log, "FixedStep").empty());
    EXPECT_EQ(Lines(*app.log, "Frame").size(), 2u * 10);
}

TEST_F(HookOrderTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& object = app.Scene().CreateObject("Crate");
    object.AddComponent<Recorder>().label = "crate";
    platform::Ref<platform::SceneObject> ref(object);
    // Gets Start out of the way, so that the lines checked later come from the last frame alone.
    app.Frames(1, 0.02f);
    app.log->lines.clear();

    app.Scene().Destroy(object);
    EXPECT_TRUE(ref);      // still there for the rest of this frame
    app.Frames(1, 0.01f);  // a frame shorter than a physics step
    EXPECT_FALSE(ref);
    EXPECT_THAT(Lines(*app.log),
                ElementsAre("crate:Frame", "crate:LateFrame", "crate:Disable", "crate:Destroy"));
}

// The waits add up to 0.9 s and then 1.1 s, one on either side of the 1 s delay.
TEST_F(HookOrderTest, DelayedDestroyWaitsForScaledTime) {
    auto& object = app.Scene().CreateObject("Crate");
    platform::Ref<platform::SceneObject> ref(object);
    app.Scene().Destroy(object, 1.0f);
    app.RunFor(0.9);
    EXPECT_TRUE(ref);
    app.RunFor(0.2);
    EXPECT_FALSE(ref);
}

// Unlike destroying an object, removal takes effect at once: the reference is empty before another
// frame runs.
TEST_F(HookOrderTest, RemovedComponentGetsNoFurtherHooks) {
    auto& object = app.Scene().CreateObject("Crate");
    auto& recorder = object.AddComponent<Recorder>();
    recorder.label = "r";
    platform::Ref<Recorder> ref(recorder);
    app.Frames(1);
    app.log->lines.clear();

    object.RemoveComponent(recorder);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    app.Frames(3);
    EXPECT_THAT(Lines(*app.log), ElementsAre("r:Disable", "r:Destroy"));
}

// The reference is to a component of the child, which nobody destroyed directly; it empties within
// the DestroyImmediate call on the parent.
TEST_F(HookOrderTest, DestroyingParentDestroysChildrenAndEmptiesTheirReferences) {
    auto& parent = app.Scene().CreateObject("Car");
    auto& child = app.Scene().CreateObject("Wheel", &parent.GetTransform());
    child.AddComponent<Recorder>().label = "wheel";
    platform::Ref<Recorder> wheel(child.GetComponent<Recorder>());
    app.Scene().DestroyImmediate(parent);
    EXPECT_FALSE(wheel);
    EXPECT_EQ(app.Scene().Find("Car"), nullptr);
    EXPECT_TRUE(app.log->Contains("wheel:Destroy"));
}

}  // namespace
}  // namespace crumple::testing
