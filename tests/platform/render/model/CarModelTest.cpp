/*
 * Holds each car's model file to what the game expects of it: node names, material slots, separate
 * panes, wheel positions and how the hull's vertices are spread. Models come through the
 * ModelLibrary of the app's assets, and wheel positions are checked against the car's template. A
 * car's name serves as file name, template name and root node name, so all of them must agree.
 */
#include <gtest/gtest.h>

#include <set>

#include "match/MatchComponents.h"
#include "platform/render/model/ModelLibrary.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/SceneData.h"
#include "support/TestApp.h"

namespace crumple::platform {
namespace {

// The parameter is the car's name. The app is declared before the reference to its assets, because
// members are initialised in that order.
class CarModelTest : public ::testing::TestWithParam<const char*> {
protected:
    CarModelTest() { match::RegisterGameComponents(app.app.Registry()); }

    testing::TestApp app;
    AssetLibrary& assets = app.app.Assets();
};

TEST_P(CarModelTest, HasHullGlassAndWheelsWhereTheTemplatePutsThem) {
    std::string car = GetParam();
    ModelPtr model = ModelLibrary::Of(assets).Load("models/cars/" + car + ".gltf");
    EXPECT_EQ(model->root.name, car);

    const ModelNode* body = model->root.Find("Body");
    ASSERT_TRUE(body && body->mesh);
    EXPECT_GE(body->mesh->VertexCount(), 3000u);
    EXPECT_LE(body->mesh->VertexCount(), 20000u);
    EXPECT_EQ(body->mesh->Colors().size(), body->mesh->VertexCount());
    EXPECT_EQ(body->mesh->Normals().size(), body->mesh->VertexCount());
    ASSERT_GE(body->materials.size(), 4u);
    // Materials and submeshes are paired by index, so the counts must be equal.
    EXPECT_EQ(body->materials.size(), body->mesh->SubMeshes().size());
    // Slot 0 is the paint, and the loop below makes sure that no other slot can be repainted.
    EXPECT_EQ(body->materials[0]->name, "Paint");
    EXPECT_TRUE(body->materials[0]->paintable);
    EXPECT_TRUE(body->materials[0]->vertexColors);
    for (std::size_t i = 1; i < body->materials.size(); ++i)
        EXPECT_FALSE(body->materials[i]->paintable) << body->materials[i]->name;

    const ModelNode* glass = model->root.Find("Glass");
    ASSERT_TRUE(glass);
    std::set<std::string> panes;
    // A set of pointers drops duplicates, so it is as large as the number of panes only if no two
    // share a mesh.
    std::set<const Mesh*> meshes;
    for (const ModelNode& pane : glass->children) {
        panes.insert(pane.name);
        ASSERT_TRUE(pane.mesh) << pane.name;
        meshes.insert(pane.mesh.get());
        EXPECT_TRUE(pane.materials[0]->IsTransparent());
        EXPECT_NEAR(pane.materials[0]->GetColor().a, 0.35f, 0.01f);
    }
    EXPECT_EQ(meshes.size(), glass->children.size()) << "each pane has a mesh of its own";
    for (const char* name : {"Windscreen", "Rear", "FrontLeft", "FrontRight"})
        EXPECT_TRUE(panes.count(name)) << name;

    auto data = assets.LoadTemplate("templates/cars/" + car);
    // The template path begins with the root object's name, whereas the model's Find() starts
    // below its root.
    const ObjectData* wheels = data->Resolve(car + "/Wheels");
    ASSERT_TRUE(wheels);
    for (const ObjectData& wheel : wheels->children) {
        const ModelNode* visual = model->root.Find("Wheels/" + wheel.name);
        ASSERT_TRUE(visual && visual->mesh) << wheel.name;
        EXPECT_NEAR(visual->position.x, wheel.position.x, 1e-4f) << wheel.name;
        EXPECT_NEAR(visual->position.z, wheel.position.z, 1e-4f) << wheel.name;
        // Parked: below the mount, by less than the suspension's rest length.
        EXPECT_LT(visual->position.y, wheel.position.y) << wheel.name;
        // With a mount at y = 0.5 the drawn wheel must lie between 0.19 and 0.5.
        EXPECT_GT(visual->position.y, wheel.position.y - 0.31f) << wheel.name;
    }
}

TEST_P(CarModelTest, HullIsDenserOnBonnetAndBootThanOnTheRoof) {
    std::string car = GetParam();
    ModelPtr model = ModelLibrary::Of(assets).Load("models/cars/" + car + ".gltf");
    const Mesh& hull = *model->root.Find("Body")->mesh;
    Bounds box = hull.GetBounds();
    // Distinct positions along the length: the cross-sections of the hull.
    std::set<int> roofStations, endStations;
    float top = box.Max().y;
    for (Vec3 v : hull.Vertices()) {
        // Rounds to whole millimetres, so vertices of one cross-section count once despite float
        // noise: 1.2341 and 1.2344 both become 1234.
        int station = static_cast<int>(std::lround(v.z * 1000));
        // The roof is whatever lies within 2 cm of the top. The ends are the outer 0.6 m at front
        // and back, which supposes a hull centred on z = 0.
        if (v.y > top - 0.02f)
            roofStations.insert(station);
        else if (std::fabs(v.z) > box.extents.z - 0.6f)
            endStations.insert(station);
    }
    float roofLength = 0;
    if (!roofStations.empty())
        roofLength = static_cast<float>(*roofStations.rbegin() - *roofStations.begin()) / 1000;
    // This also protects the division below: a length above zero needs at least two stations, so
    // the divisor is at least one.
    ASSERT_GT(roofLength, 0.3f);
    float roofSpacing = roofLength / static_cast<float>(roofStations.size() - 1);
    // Two ends of 0.6 m make 1.2 m, so 24 stations would give a spacing of 0.05. With no stations
    // the result is infinite and the check fails.
    float endSpacing = 1.2f / static_cast<float>(endStations.size());
    EXPECT_LT(endSpacing, roofSpacing);
}

INSTANTIATE_TEST_SUITE_P(SixCars, CarModelTest,
                         ::testing::Values("Hatchback", "Sedan", "Pickup", "Muscle", "Coupe",
                                           "Van"));

}  // namespace
}  // namespace crumple::platform
