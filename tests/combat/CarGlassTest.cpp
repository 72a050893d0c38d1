/*
 * Tests how a pane of glass turns the damage of its DeformableMesh into a break: the visible
 * window is hidden and a debris template is cloned once at the pane's place. Apply sets the damage
 * and raises the mesh's event by hand, which allows exact values around the threshold. Two tests
 * use Deform and Repair instead, to cover the moment at which a real dent is applied.
 */
#include <gtest/gtest.h>

#include "combat/CarGlass.h"
#include "combat/DeformFixture.h"
#include "platform/scene/SceneData.h"

namespace crumple::testing {
namespace {

using combat::CarGlass;
using combat::DeformableMesh;
using platform::Vec3;

/// A template of one empty object, enough to see where and how often it is cloned.
platform::TemplateRef EmptyTemplate(const std::string& name) {
    auto data = std::make_shared<platform::SceneData>();
    data->file = name + ".json";
    data->roots.push_back({});
    data->roots.back().name = name;
    return {name, data};
}

class CarGlassTest : public DeformFixture, public ::testing::Test {
protected:
    CarGlassTest() {
        auto& car = app.Scene().CreateObject("Car");
        pane = &Part(SheetMesh(10), {}, &car.GetTransform(), "Windscreen");
        // The car stands at the origin, so this is also the world position where the debris has to
        // appear.
        pane->Object().GetTransform().localPosition = {0, 1.2f, 0.8f};
        visible = &app.Scene().CreateObject("Visible", &pane->Object().GetTransform());
        glass = &pane->Object().AddComponent<CarGlass>();
        glass->glass = platform::ModelNodeRef(visible, "");
        glass->debris = EmptyTemplate("Shards");
    }

    /// Raises the pane's application event with its damage read as `damage`.
    void Apply(float damage) {
        // The damage must be set before the event is raised, because the glass reads it from the
        // mesh during the call.
        pane->structuralDamage = damage;
        pane->OnDeform(*pane);
    }
    int Shards() {
        int count = 0;
        // Only living roots count, so debris hanging below the car or already destroyed is not
        // found.
        for (auto* root : app.Scene().Roots())
            count += root->name == "Shards" && root->IsAlive() ? 1 : 0;
        return count;
    }

    DeformableMesh* pane = nullptr;
    platform::SceneObject* visible = nullptr;
    CarGlass* glass = nullptr;
};

TEST_F(CarGlassTest, APaneBreaksOnceWhenItsDamagePassesTheThreshold) {
    Apply(0.1f);
    EXPECT_TRUE(visible->ActiveSelf()) << "exactly the threshold holds";
    EXPECT_EQ(Shards(), 0);

    Apply(0.1001f);
    EXPECT_FALSE(visible->ActiveSelf());
    EXPECT_TRUE(glass->IsBroken());
    ASSERT_EQ(Shards(), 1);
    platform::SceneObject* shards = app.Scene().Find("Shards");
    EXPECT_EQ(shards->GetTransform().Parent(), nullptr) << "free of the car";
    EXPECT_NEAR(Distance(shards->GetTransform().Position(), {0, 1.2f, 0.8f}), 0, 1e-6f)
        << "falls from where the pane was";

    Apply(0.5f);
    EXPECT_EQ(Shards(), 1) << "a broken pane breaks no more";
    // Slightly more than the 5 s lifetime, so the end does not hang on a single frame.
    app.RunFor(5.1);
    EXPECT_EQ(Shards(), 0) << "the debris is gone after 5 s";
}

TEST_F(CarGlassTest, ARealDentBreaksThePaneAtTheEndOfTheFrame) {
    pane->Deform({0, 1.2f, 0.8f}, {0, 0, 0.45f});
    EXPECT_TRUE(visible->ActiveSelf()) << "the dent is applied at the end of the frame";
    app.Frames(1);
    EXPECT_GT(pane->StructuralDamage(), glass->threshold);
    EXPECT_FALSE(visible->ActiveSelf());
}

TEST_F(CarGlassTest, ARepairBeforeTheApplicationIsTestedAgainstTheRepairedDamage) {
    pane->Deform({0, 1.2f, 0.8f}, {0, 0, 0.45f});
    // The repair has to come within the same frame as the dent; a frame in between would break the
    // pane.
    pane->Repair(1);  // applies at once, raising the event with the damage gone
    EXPECT_TRUE(visible->ActiveSelf());
    app.Frames(1);
    EXPECT_EQ(pane->StructuralDamage(), 0);
    EXPECT_TRUE(visible->ActiveSelf());
}

TEST_F(CarGlassTest, ADisabledPaneNeverReactsAgain) {
    // Disabling ends the pane's reaction to the event for good, and enabling it again does not
    // bring it back.
    glass->SetEnabled(false);
    glass->SetEnabled(true);
    Apply(1);
    EXPECT_TRUE(visible->ActiveSelf());
}

TEST_F(CarGlassTest, MissingPiecesSkipOnlyWhatTheyStandFor) {
    // The debris and the visible window are independent: without debris the pane still breaks, but
    // without a window it does not even count as broken.
    glass->debris = {};
    Apply(1);
    EXPECT_FALSE(visible->ActiveSelf()) << "no debris, still breaks";
    EXPECT_EQ(Shards(), 0);

    auto& bare = Part(SheetMesh(4), {}, nullptr, "Bare").Object().AddComponent<CarGlass>();
    auto& bareMesh = *bare.Object().GetComponent<DeformableMesh>();
    bareMesh.structuralDamage = 1;
    bareMesh.OnDeform(bareMesh);  // no glass: nothing to hide, nothing happens
    EXPECT_FALSE(bare.IsBroken());
}

}  // namespace
}  // namespace crumple::testing
