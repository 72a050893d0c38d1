/*
 * Checks that ShowColliders gives a box collider a visible mesh if its tree has no model of its
 * own, and with the flag set also if it has one. The test builds one tree of each kind and finds
 * the views by their path below the root.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/app/ColliderView.h"
#include "platform/physics/BoxCollider.h"

namespace crumple::testing {
namespace {

using platform::Vec3;

class ColliderViewTest : public ::testing::Test {
protected:
    /// A root with a box collider on a child, shaped before it is built.
    platform::SceneObject& Tree(const char* name, Vec3 size) {
        auto& root = scene.CreateObject(name);
        auto& child = scene.CreateObject("Box", &root.GetTransform());
        child.SetActive(false);
        auto& box = child.AddComponent<platform::BoxCollider>();
        box.size = size;
        box.center = {0, 1, 0};
        child.SetActive(true);
        return root;
    }
    platform::MeshRenderer* ViewOf(platform::SceneObject& root) {
        auto* view = root.GetTransform().Find("Box/ColliderView");
        // Null means that no view was made, which is the expected result for a tree with a model.
        return view ? view->Object().GetComponent<platform::MeshRenderer>() : nullptr;
    }

    // Members are built in the order of declaration: the scene comes from the app and the fixture
    // takes the scene, so they cannot be rearranged.
    TestApp app;
    platform::Scene& scene = app.app.LoadEmptyScene();
    RenderFixture fixture{scene};
};

TEST_F(ColliderViewTest, BoxesTreesWithoutModelsOnceAndAllWhenAsked) {
    auto& bare = Tree("Bare", {2, 3, 4});
    auto& modelled = Tree("Modelled", {1, 1, 1});
    fixture.AddBox("Model", {0, 0, 0}, {1, 1, 1}, platform::Color::Red(), {},
                   &modelled.GetTransform());

    platform::ShowColliders(scene, false);
    // Repeated on purpose: a second call must find the existing view and not add another, which
    // the child count below checks.
    platform::ShowColliders(scene, false);
    ASSERT_NE(ViewOf(bare), nullptr);
    EXPECT_EQ(ViewOf(modelled), nullptr) << "a tree with its own model is left alone";
    EXPECT_EQ(bare.GetTransform().Find("Box")->Children().size(), 1u) << "one view per collider";
    const auto& view = ViewOf(bare)->GetTransform();
    EXPECT_EQ(view.localPosition, (Vec3{0, 1, 0})) << "at the collider's centre";
    auto mesh = view.Object().GetComponent<platform::MeshFilter>()->sharedMesh;
    EXPECT_EQ(mesh->GetBounds().Size(), (Vec3{2, 3, 4}));

    platform::ShowColliders(scene, true);
    EXPECT_NE(ViewOf(modelled), nullptr);
}

}  // namespace
}  // namespace crumple::testing
