/*
 * Spawns real sedans from their template and checks the visual tree built under each one. The
 * first test looks at what two cars share and what painting separates; the second drives one car
 * and compares its drawn wheels with the physics. The vehicle fixture supplies the scene and the
 * settling time, and the helpers here supply cars and child objects by path.
 */
#include <gtest/gtest.h>

#include "../../vehicle/VehicleFixture.h"
#include "match/AICarController.h"
#include "match/MatchComponents.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/model/Model.h"
#include "platform/vehicle/WheelVisual.h"

namespace crumple::testing {
namespace {

using platform::MeshFilter;
using platform::MeshRenderer;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

class ModelTemplateTest : public VehicleFixture {
protected:
    // The car template uses the game's own components, so they are registered before Sedan() loads
    // it.
    ModelTemplateTest() { match::RegisterGameComponents(app.app.Registry()); }

    platform::VehicleController& Sedan(Vec3 at) {
        platform::TemplateRef sedan{"templates/cars/Sedan",
                                    app.app.Assets().LoadTemplate("templates/cars/Sedan")};
        auto& car = platform::VehicleController::Spawn(Scene(), sedan, at, Quat::Identity(), false,
                                                       true, true);
        car.externalController = true;
        // The test drives: no AI driver takes the wheel.
        if (auto* driver = car.Object().GetComponent<match::AICarController>())
            car.Object().RemoveComponent(*driver);
        return car;
    }
    // Yields null when the path does not exist, so callers can assert on the result.
    static SceneObject* Child(SceneObject& root, const char* path) {
        auto* t = root.GetTransform().Find(path);
        return t ? &t->Object() : nullptr;
    }
};

TEST_F(ModelTemplateTest, ACarBuildsItsModelAndClonesShareMeshes) {
    SceneObject& a = Sedan({0, 0.5f, 0}).Object();
    SceneObject& b = Sedan({10, 0.5f, 0}).Object();
    for (const char* path : {"Visual/Body", "Visual/Glass/Windscreen", "Visual/Wheels/RR"}) {
        SceneObject* node = Child(a, path);
        ASSERT_TRUE(node) << path;
        ASSERT_TRUE(node->GetComponent<MeshFilter>()) << path;
        ASSERT_TRUE(node->GetComponent<MeshRenderer>()) << path;
    }
    auto* bodyA = Child(a, "Visual/Body")->GetComponent<MeshFilter>();
    auto* bodyB = Child(b, "Visual/Body")->GetComponent<MeshFilter>();
    // The same pointer, not just equal content: a second car adds no second copy of the mesh.
    EXPECT_EQ(bodyA->sharedMesh, bodyB->sharedMesh);
    auto* paintA = Child(a, "Visual/Body")->GetComponent<MeshRenderer>();
    auto* paintB = Child(b, "Visual/Body")->GetComponent<MeshRenderer>();
    EXPECT_EQ(paintA->sharedMaterials[0], paintB->sharedMaterials[0]);
    // Painting one car leaves the other's paint alone.
    paintA->GetMaterial().SetColor(platform::Color{0, 1, 0, 1});
    EXPECT_NE(paintB->DrawnMaterials()[0]->GetColor(), (platform::Color{0, 1, 0, 1}));
    EXPECT_EQ(Child(a, "Visual/Body")->Layer(), a.Layer());
}

TEST_F(ModelTemplateTest, WheelVisualsFollowTheSuspensionSteeringAndSpin) {
    auto& car = Sedan({0, 0.5f, 0});
    // Lets the suspension come to rest, so that its length is steady when the wheel is compared
    // with it.
    Settle(1.0);
    SceneObject& root = car.Object();
    SceneObject* mount = Child(root, "Wheels/FL");
    SceneObject* visual = Child(root, "Visual/Wheels/FL");
    ASSERT_TRUE(mount && visual);
    const auto& state = mount->GetComponent<platform::WheelCollider>()->State();
    // The wheel hangs below its mount along the mount's own up axis: a length of 0.2 puts it 0.2
    // below on a level car.
    Vec3 expected =
        mount->GetTransform().Position() - mount->GetTransform().Up() * state.suspensionLength;
    EXPECT_LT(platform::Distance(visual->GetTransform().Position(), expected), 1e-3f);

    car.steerInput = 1;
    car.gasInput = 1;
    app.RunFor(1.0);
    // Read after the drive, because the car itself has turned by then and the wheels must be
    // judged against its present rotation.
    Quat body = root.GetTransform().Rotation();
    Quat front = Child(root, "Visual/Wheels/FL")->GetTransform().Rotation();
    Quat rear = Child(root, "Visual/Wheels/RL")->GetTransform().Rotation();
    // Steered: the front wheel's axle is turned against the body's.
    Vec3 frontAxle = front * Vec3::Right(), bodyRight = body * Vec3::Right();
    // Spin turns a wheel about its axle and leaves the axle's direction alone, so this isolates
    // steering. A dot product of 0.99 is an angle of about 8 degrees.
    EXPECT_LT(platform::Dot(frontAxle, bodyRight), 0.99f);
    // Rolling: the rear wheel spins about its axle, so its up axis left the body's.
    EXPECT_GT(platform::Angle(rear, body), 1.0f);
    // The same limit from the other side: the rear axle must stay within about 8 degrees of the
    // body's.
    EXPECT_GT(platform::Dot(rear * Vec3::Right(), bodyRight), 0.99f) << "rear wheels do not steer";
}

}  // namespace
}  // namespace crumple::testing
