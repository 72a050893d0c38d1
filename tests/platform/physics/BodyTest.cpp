/*
 * Exercises rigid bodies and colliders by setting up a few boxes, stepping the physics world and
 * comparing the result with values worked out by hand. Inputs go in through the body, the collider
 * or the object's transform; results come back as velocities, positions, overlap queries and ray
 * hits. Queries made without a step in between check that a change reaches the world at once,
 * while those after a step check what the simulation does with it. Tests that gravity would
 * disturb set it to zero first. The determinism test uses apps of its own and compares state
 * hashes.
 */
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>

namespace crumple::testing {
namespace {

using platform::ForceMode;
using platform::Quat;
using platform::Rigidbody;
using platform::Vec3;

class BodyTest : public PhysicsFixture {};

// Each axis is checked by itself, so the tolerance bounds every component and not the distance
// between the points.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(BodyTest, ImpulsesChangeVelocityAtOnceAndForcesOverTheNextStep) {
    World().SetGravity(Vec3::Zero());
    auto& body = *Box("Box", {0, 5, 0}, {1, 1, 1}, 4).GetComponent<Rigidbody>();

    // An impulse is divided by the mass: {8, 0, -4} over 4 kg adds {2, 0, -1} at once.
    body.AddForce({8, 0, -4}, ForceMode::Impulse);
    ExpectNear(body.Velocity(), {2, 0, -1});
    // A velocity change ignores the mass, so the full 3 m/s is added.
    body.AddForce({0, 3, 0}, ForceMode::VelocityChange);
    ExpectNear(body.Velocity(), {2, 3, -1});
    // The default mode is a force, which leaves the velocity alone until the next step. 40 N on 4
    // kg is 10 m/s², so one step adds 10 * Step.
    body.AddForce({40, 0, 0});
    ExpectNear(body.Velocity(), {2, 3, -1});
    Steps(1);
    ExpectNear(body.Velocity(), {2 + 10 * Step, 3, -1});
    // Forces last one step only.
    Steps(1);
    ExpectNear(body.Velocity(), {2 + 10 * Step, 3, -1});
}

TEST_F(BodyTest, ABodyFallsUnderGravityAndLandsOnTheFloor) {
    Floor();
    auto& box = Box("Box", {0, 5, 0}, {1, 1, 1}, 1);
    auto& floating = Box("Floating", {5, 5, 0}, {1, 1, 1}, 1);
    floating.GetComponent<Rigidbody>()->useGravity = false;
    Steps(10);
    // Ten steps of free fall, well before the box has covered the 4.5 m to the floor.
    EXPECT_NEAR(box.GetComponent<Rigidbody>()->Velocity().y, -9.81f * 10 * Step, 0.05f);
    app.RunFor(3);
    // The one metre cube rests with its centre half its height above the floor's top at y = 0.
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
    ExpectNear(floating.GetTransform().Position(), {5, 5, 0});
}

TEST_F(BodyTest, AKinematicBodyFollowsItsTransformAndPushesOthers) {
    World().SetGravity(Vec3::Zero());
    auto& pusher = Box("Pusher", {-3, 0, 0}, {1, 1, 1}, 1);
    pusher.GetComponent<Rigidbody>()->SetKinematic(true);
    auto& box = Box("Box", {0, 0, 0}, {1, 1, 1}, 1);
    // The transform moves before every step, and the step carries the body along. Fifty moves of
    // 0.1 m take the pusher from x = -3 to 2.
    for (int i = 0; i < 50; ++i) {
        pusher.GetTransform().Translate({0.1f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher.GetComponent<Rigidbody>()->WorldCenterOfMass().x, 2, 1e-4f);
    EXPECT_NEAR(pusher.GetTransform().Position().x, 2, 1e-4f);
    // With the pusher at 2, two half widths put the box's centre at about 3. The bound of 2.9
    // leaves room for slight overlap in the contact.
    EXPECT_GT(box.GetTransform().Position().x, 2.9f);
}

TEST_F(BodyTest, TeleportMovesBodyAndTransformAndMayStopIt) {
    World().SetGravity(Vec3::Zero());
    auto& box = Box("Box", {0, 0, 0}, {1, 1, 1}, 1);
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetVelocity({3, 0, 0});
    Quat turned = Quat::Euler(0, 90, 0);
    body.Teleport({10, 2, 0}, turned);
    ExpectNear(box.GetTransform().Position(), {10, 2, 0});
    // No step has run since the teleport, so the query finds the body only if the world was
    // updated at once.
    EXPECT_EQ(World().OverlapSphere({10, 2, 0}, 0.1f).size(), 1u);
    // Velocity is in world space, so the quarter turn does not redirect it.
    ExpectNear(body.Velocity(), {3, 0, 0});
    // The last argument clears the velocity, and the steps after it show that the box stays where
    // it was put.
    body.Teleport({-10, 0, 0}, Quat::Identity(), true);
    ExpectNear(body.Velocity(), Vec3::Zero());
    Steps(5);
    ExpectNear(box.GetTransform().Position(), {-10, 0, 0});
}

TEST_F(BodyTest, SwitchingAPartOffTakesItOutOfTheWorld) {
    World().SetGravity(Vec3::Zero());
    struct Case {
        const char* name;
        std::function<void(platform::SceneObject&, bool)> set;
    };
    for (const Case& c : {
             Case{"rigidbody", [](platform::SceneObject&o,
                                  bool on) { o.GetComponent<Rigidbody>()->SetEnabled(on); }},
             Case{"collider",
                  [](platform::SceneObject&o, bool on) {
                      o.GetComponent<platform::Collider>()->SetEnabled(on);
                  }},
             Case{"object", [](platform::SceneObject&o, bool on) { o.SetActive(on); }},
         }) {
        auto& box = Box(c.name, {0, 0, 0}, {1, 1, 1}, 1);
        EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 0.1f).size(), 1u) << c.name;
        // The query follows without a step, so switching off has to take effect at once. The step
        // further down runs with the part off, and switching it on must then bring the box back
        // just as promptly.
        c.set(box, false);
        EXPECT_TRUE(World().OverlapSphere({0, 0, 0}, 0.1f).empty()) << c.name;
        Steps(1);
        c.set(box, true);
        EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 0.1f).size(), 1u) << c.name;
        // The next case puts its box in the same spot and expects exactly one hit, so this one has
        // to be gone by then.
        Scene().DestroyImmediate(box);
        EXPECT_TRUE(World().OverlapSphere({0, 0, 0}, 0.1f).empty()) << c.name;
    }
}

TEST_F(BodyTest, ChangingTheColliderKeepsTheBodyMoving) {
    World().SetGravity(Vec3::Zero());
    auto& box = Box("Box", {0, 0, 0}, {1, 1, 1}, 1);
    auto& body = *box.GetComponent<Rigidbody>();
    body.SetVelocity({0, 0, 2});
    Steps(1);
    // Both changes alter the body's shape while it moves. Rebuilding it must not lose the velocity
    // set above.
    box.GetComponent<platform::BoxCollider>()->size = {4, 4, 4};
    auto& extra = Scene().CreateObject("Extra", &box.GetTransform());
    extra.AddComponent<platform::SphereCollider>().center = {0, 5, 0};
    Steps(1);
    ExpectNear(body.Velocity(), {0, 0, 2});
    Vec3 at = box.GetTransform().Position();
    // A point 1.9 m out lies inside the new half width of 2 but outside the old one of 0.5. The
    // probe 5 m up is above the grown box's top at 2, so only the added sphere can answer it.
    EXPECT_EQ(World().OverlapSphere(at + Vec3{1.9f, 0, 0}, 0.05f).size(), 1u);
    EXPECT_EQ(World().OverlapSphere(at + Vec3{0, 5, 0}, 0.05f).size(), 1u);
}

TEST_F(BodyTest, DragIsADecayRate) {
    World().SetGravity(Vec3::Zero());
    for (float drag : {0.0f, 0.5f, 3.0f}) {
        auto& box = Box("Box", {0, 0, 0}, {1, 1, 1}, 1);
        auto& body = *box.GetComponent<Rigidbody>();
        body.drag = drag;
        body.SetVelocity({10, 0, 0});
        auto& steps = Record(box);
        Steps(50);
        // Time comes from the steps recorded, not from the 50 asked for. A drag of 0.5 over one
        // second would leave 10 * exp(-0.5), about 6.07 m/s, and zero drag must leave all 10.
        float seconds = static_cast<float>(steps.step) * Step;
        EXPECT_NEAR(body.Velocity().x, 10 * std::exp(-drag * seconds), 0.01f) << drag;
        Scene().DestroyImmediate(box);
    }
}

TEST_F(BodyTest, TheCentreOfMassMovesTheBodyNotTheObject) {
    Floor();
    auto& box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 10);
    auto& body = *box.GetComponent<Rigidbody>();
    // The offset is in the object's space. The centre of mass sits at 0.5 - 0.4 = 0.1 m while the
    // transform stays at the box's middle.
    body.centerOfMass = {0, -0.4f, 0};
    Steps(100);
    ExpectNear(box.GetTransform().Position(), {0, 0.5f, 0}, 0.02f);
    ExpectNear(body.WorldCenterOfMass(), {0, 0.1f, 0}, 0.02f);
}

TEST_F(BodyTest, AnOffCentreImpulseSpinsTheBodyUnlessRotationIsFrozen) {
    World().SetGravity(Vec3::Zero());
    for (bool frozen : {false, true}) {
        auto& box = Box(frozen ? "Frozen" : "Free", {0, 0, 0}, {1, 1, 1}, 2);
        auto& body = *box.GetComponent<Rigidbody>();
        body.freezeRotation = frozen;
        Steps(1);
        // The push gives 4 / 2 = 2 m/s whether or not rotation is frozen. Its lever arm of 0.5 m
        // along x gives an angular impulse of -2 about y, which is why the spin below is expected
        // to be negative.
        body.AddForceAtPosition({0, 0, 4}, {0.5f, 0, 0}, ForceMode::Impulse);
        ExpectNear(body.Velocity(), {0, 0, 2});
        Steps(1);
        // Comparing with !frozen tests both cases in one line: the free body must spin and the
        // frozen one must not.
        EXPECT_EQ(body.AngularVelocity().y < -1, !frozen) << body.AngularVelocity().y;
        EXPECT_EQ(Angle(box.GetTransform().Rotation(), Quat::Identity()) > 1, !frozen);
        Scene().DestroyImmediate(box);
    }
}

/// Runs the test arena with a few tumbling boxes and returns the state after two seconds.
std::uint64_t ArenaRunHash() {
    // A new app for each call keeps state from one run out of the next.
    TestApp run;
    platform::Scene& scene = run.app.LoadSceneNow("TestArena");
    for (int i = 0; i < 6; ++i) {
        auto& box = scene.CreateObject("Box" + std::to_string(i));
        // Neighbours are 0.7 m apart in x and 1 m in height, from {-2, 2, 0} to {1.5, 7, 0}, each
        // with its own turn and spin.
        box.GetTransform().localPosition = {static_cast<float>(i) * 0.7f - 2, 2.0f + i, 0};
        box.GetTransform().localRotation = Quat::Euler(10.0f * i, 25.0f * i, 5);
        box.AddComponent<platform::BoxCollider>().size = {1, 0.5f, 2};
        auto& body = box.AddComponent<Rigidbody>();
        body.mass = 50;
        body.SetAngularVelocity({1, 2.0f * i, 0});
        body.SetVelocity({4, 0, 3.0f * i});
    }
    run.RunFor(2, 0.02f);
    return platform::PhysicsWorld::Of(scene)->StateHash();
}

TEST(PhysicsDeterminism, TheSameSceneRunTwiceGivesTheSameState) {
    // The hashes must be equal outright; there is no tolerance for drift between runs.
    std::uint64_t first = ArenaRunHash();
    EXPECT_EQ(first, ArenaRunHash());
}

TEST_F(BodyTest, StaticGeometryFollowsEveryChangeUpItsHierarchy) {
    auto& shelf = Scene().CreateObject("Shelf");
    auto& other = Scene().CreateObject("Other");
    other.GetTransform().localPosition = {-6, 0, 0};
    // No mass is given, unlike the moving boxes in the other tests, so the rock is static
    // geometry.
    auto& rock = Box("Rock", {0, 0, 0}, {1, 1, 1});
    // Passing false keeps the local pose, so the rock takes its place relative to the new parent.
    rock.GetTransform().SetParent(&shelf.GetTransform(), false);
    auto& box = *rock.GetComponent<platform::BoxCollider>();
    Steps(1);
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // The changes build on each other, so their order matters. The rock's middle goes from x = 5
    // to x = 7 when the centre moves, and under the other parent it lands at -6 + 2 = -4 with its
    // height back to 1.
    const Change changes[] = {
        {"the parent moves",
         [&] {
             shelf.GetTransform().localPosition = {5, 0, 0};
         }},
        {"the parent grows",
         [&] {
             shelf.GetTransform().localScale = {1, 4, 1};
         }},
        {"the centre moves",
         [&] {
             box.center = {2, 0, 0};
         }},
        {"the parent turns", [&] { shelf.GetTransform().localRotation = Quat::Euler(0, 90, 0); }},
        {"another parent", [&] { rock.GetTransform().SetParent(&other.GetTransform(), false); }},
        {"nothing", [] {}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        Steps(1);
        const platform::Transform& t = rock.GetTransform();
        // The expected point comes from the transforms and the ray from the physics world, so a
        // collider left behind by a change shows up as a miss or a wrong point.
        Vec3 middle = t.TransformPoint(box.center);
        // The box is 1 m high before scaling and turns only about y, so half the y scale reaches
        // its top: 2 m above the middle once the parent has grown.
        float top = middle.y + 0.5f * t.LossyScale().y;
        auto hit = World().Raycast(middle + Vec3{0, 10, 0}, {0, -1, 0}, 20);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &box);
        ExpectNear(hit->point, {middle.x, top, middle.z}, 1e-3f);
    }
}

}  // namespace
}  // namespace crumple::testing
