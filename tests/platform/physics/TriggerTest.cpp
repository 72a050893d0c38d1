/*
 * Checks when colliders marked as triggers report an entry, and to whom. The tests run without
 * gravity, so bodies stay where they are put or drift at a constant speed, and the steps needed
 * follow from distance and speed. Recorders on both sides collect the colliders that entered; the
 * tests compare these lists whole, so an extra or repeated entry fails as well. Sensors riding on
 * a body sit on a child object, and the layers decide what they meet.
 */
#include "PhysicsFixture.h"

namespace crumple::testing {
namespace {

using platform::Vec3;

class TriggerTest : public PhysicsFixture {
protected:
    TriggerTest() { World().SetGravity(Vec3::Zero()); }

    platform::SceneObject& Mover(const std::string& name, Vec3 position, Vec3 velocity,
                                 int layer = 0) {
        // The mass of 1 is needed: the next line dereferences the Rigidbody.
        auto& box = Box(name, position, {1, 1, 1}, 1, layer);
        box.GetComponent<platform::Rigidbody>()->SetVelocity(velocity);
        return box;
    }

    /// A 6 m sensor riding on `car` on the detector layer, the way the driver AI has one. Its
    /// radius is set after it was added, as the AI sizes it.
    platform::SphereCollider& Detector(platform::SceneObject& car) {
        // The child has a layer of its own but no Rigidbody; it moves with the car and belongs to
        // the car's body.
        auto& detector = Scene().CreateObject("Detector", &car.GetTransform());
        detector.SetLayer(DetectorLayer);
        auto& sensor = detector.AddComponent<platform::SphereCollider>();
        sensor.isTrigger = true;
        sensor.radius = 6;
        return sensor;
    }
};

TEST_F(TriggerTest, EachColliderPassingThroughIsReportedOnceToBothSides) {
    auto& zone = Sphere("Zone", {0, 0, 0}, 2, true);
    auto& zoneReports = Record(zone);
    // A cube meets the zone when its centre is 2 + 0.5 = 2.5 m away. At 5 m/s First enters after
    // 0.5 s and Second after 1.1 s, while First is still inside until 1.5 s. The cubes keep a gap
    // of 2 m and never touch each other.
    auto& first = Mover("First", {-5, 0, 0}, {5, 0, 0});
    auto& second = Mover("Second", {-8, 0, 0}, {5, 0, 0});
    auto& firstReports = Record(first);
    auto& secondReports = Record(second);

    Steps(150);
    auto* trigger = zone.GetComponent<platform::Collider>();
    // The order counts too: the list must show First before Second.
    EXPECT_EQ(zoneReports.entered,
              (std::vector<platform::Collider*>{first.GetComponent<platform::Collider>(),
                                                second.GetComponent<platform::Collider>()}));
    EXPECT_EQ(firstReports.entered, std::vector<platform::Collider*>{trigger});
    EXPECT_EQ(secondReports.entered, std::vector<platform::Collider*>{trigger});
    // A trigger never pushes and never sends contact reports.
    EXPECT_TRUE(firstReports.reports.empty());
    EXPECT_TRUE(zoneReports.reports.empty());
    EXPECT_NEAR(first.GetComponent<platform::Rigidbody>()->Velocity().x, 5, 1e-4f);
    EXPECT_GT(second.GetTransform().Position().x, 5);
}

TEST_F(TriggerTest, StayingInsideReportsOnceAndReenteringReportsAgain) {
    auto& zone = Sphere("Zone", {0, 0, 0}, 2, true);
    auto& zoneReports = Record(zone);
    // Starts in the middle of the zone; being there from the first step counts as an entry.
    auto& box = Box("Box", {0, 0, 0}, {1, 1, 1}, 1);
    auto* body = box.GetComponent<platform::Rigidbody>();

    Steps(30);
    EXPECT_EQ(zoneReports.entered.size(), 1u);
    body->Teleport({10, 0, 0}, platform::Quat::Identity(), true);
    // These steps let the world notice that the box has left. Without them the return would look
    // like one unbroken stay.
    Steps(3);
    EXPECT_EQ(zoneReports.entered.size(), 1u);
    body->Teleport({0, 0, 0}, platform::Quat::Identity(), true);
    Steps(3);
    EXPECT_EQ(zoneReports.entered.size(), 2u);
    // Switching the trigger off and on counts as leaving and entering.
    zone.GetComponent<platform::Collider>()->SetEnabled(false);
    // The trigger must be off for a step, or there would be no leaving for the next switch to
    // undo.
    Steps(2);
    zone.GetComponent<platform::Collider>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(zoneReports.entered.size(), 3u);
}

TEST_F(TriggerTest, ATriggerOnABodyMeetsOnlyTheLayersTheMatrixAllows) {
    // The sensor reaches 6 m from the car's centre. Pickup and Rock at 4 m and Rival at 5 m are
    // all within it, so distance rules none of them out and the layers alone must. None of them
    // touches the car itself.
    auto& car = Box("Car", {0, 0, 0}, {2, 1, 4}, 1000, CarLayer);
    auto& sensor = Detector(car);
    auto& detector = sensor.Object();
    auto& pickup = Box("Pickup", {4, 0, 0}, {1, 1, 1}, 0, PickupLayer);
    Box("Rock", {-4, 0, 0}, {1, 1, 1}, 0, ArenaLayer);
    Mover("Rival", {0, 0, 5}, {0, 0, 0}, CarLayer);
    auto& carReports = Record(car);
    auto& detectorReports = Record(detector);
    auto& pickupReports = Record(pickup);

    Steps(5);
    auto* pickupCollider = pickup.GetComponent<platform::Collider>();
    EXPECT_EQ(detectorReports.entered, std::vector<platform::Collider*>{pickupCollider});
    // The car hears of it as well, because the sensor belongs to its body.
    EXPECT_EQ(carReports.entered, std::vector<platform::Collider*>{pickupCollider});
    // The pickup is told of the sensor, not of the car's own box.
    EXPECT_EQ(pickupReports.entered, std::vector<platform::Collider*>{&sensor});
}

TEST_F(TriggerTest, TwoTriggersMeetWhenTheirShapesOverlapOrJustTouch) {
    // A sensor on a body, 20 m ahead of it, and a resting trigger at `distance` beyond the
    // sensor's centre; each case stands 100 m apart from the others.
    struct Case {
        const char* name;
        // Sets the distance at which the two meet: the sensor's radius of 1 plus 2 for the sphere
        // makes 3, plus half the box's 2 m makes 2.
        bool otherIsBox;  ///< a 2 m box instead of a sphere of radius 2
        float distance;
        bool meet;
    };
    // With spheres the limit is 3 m: 3.0 still counts as meeting and 3.001 does not. With the box
    // it is 2 m, which 1.5 and 2.5 enclose.
    const Case cases[] = {
        {"spheres overlapping", false, 2.5f, true},
        {"spheres exactly touching", false, 3.0f, true},
        {"spheres a millimetre apart", false, 3.001f, false},
        {"sphere and box overlapping", true, 1.5f, true},
        {"sphere and box apart", true, 2.5f, false},
    };
    std::vector<std::pair<const Case*, ContactRecorder*>> recorded;
    float x = 0;
    for (const Case& c : cases) {
        auto& body = Box(std::string("Body ") + c.name, {x, 0, 0}, {1, 1, 1}, 1);
        auto& sensor = Scene().CreateObject("Sensor", &body.GetTransform());
        // Far enough ahead that the body's own box cannot reach the zone, so an entry can come
        // from the sensor alone.
        sensor.GetTransform().localPosition = {0, 0, 20};
        auto& sphere = sensor.AddComponent<platform::SphereCollider>();
        sphere.radius = 1;
        sphere.isTrigger = true;
        auto& other =
            c.otherIsBox ? Box(std::string("Zone ") + c.name, {x, 0, 20 + c.distance}, {2, 2, 2})
                         : Sphere(std::string("Zone ") + c.name, {x, 0, 20 + c.distance}, 2, false);
        // Both shapes are made solid and become triggers here, before the first step.
        other.GetComponent<platform::Collider>()->isTrigger = true;
        // The pointer to the case stays valid because the array lives until the end of the test.
        recorded.emplace_back(&c, &Record(other));
        x += 100;
    }

    Steps(3);
    for (const auto& [c, reports] : recorded)
        EXPECT_EQ(reports->entered.size(), c->meet ? 1u : 0u) << c->name;
}

TEST_F(TriggerTest, ADetectorMeetsPickupsThatAreTriggersThemselves) {
    // Nothing in the world is on a layer the detector meets: only the pickup trigger is.
    auto& car = Box("Car", {0, 0, 0}, {2, 1, 4}, 1000, CarLayer);
    auto& sensor = Detector(car);
    auto& detector = sensor.Object();
    // Unlike the solid pickup of the earlier test this one is a trigger too. Its centre is 4 m
    // away, well inside the 6 + 1 = 7 m at which the spheres meet.
    auto& pickup = Sphere("Pickup", {4, 0, 0}, 1, true, PickupLayer);
    Box("Rock", {-4, 0, 0}, {1, 1, 1}, 0, ArenaLayer);
    auto& detectorReports = Record(detector);
    auto& pickupReports = Record(pickup);

    Steps(5);
    // The rock is just as near but must not appear, as its layer is kept apart from the
    // detector's.
    EXPECT_EQ(detectorReports.entered,
              std::vector<platform::Collider*>{pickup.GetComponent<platform::Collider>()});
    EXPECT_EQ(pickupReports.entered, std::vector<platform::Collider*>{&sensor});
}

}  // namespace
}  // namespace crumple::testing
