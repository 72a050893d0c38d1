/*
 * Drives the pickup spawner, its spawn points and the pickups they make through a headless scene,
 * by stepping frames and by sending trigger events directly. The fixture builds each object
 * inactive, fills in its fields and then activates it, so start-up code sees finished values.
 * Points made through the fixture are remembered in a list, and the tests judge the field by
 * asking those points whether they are empty. Later tests put one pickup on one point, touch it
 * with colliders of a made-up car and compare the counting upgrade with the state of the point.
 * The last two cover the visual: scaling by distance and switching off when out of view.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "pickups/DistanceScaler.h"
#include "pickups/HudFixture.h"
#include "pickups/PickUp.h"
#include "pickups/PickUpSpawnPoint.h"
#include "pickups/PickUpSpawner.h"
#include "pickups/PickUpStyle.h"
#include "pickups/Rotator.h"
#include "pickups/VisibilityTool.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/AssetLibrary.h"

namespace crumple::testing {
namespace {

using pickups::PickUpType;

/// The arena's pickup style and template, a camera looking down +z from z = -10, and spawn
/// points along the x axis in front of it.
class PickUpSpawnerTest : public ::testing::Test {
protected:
    PickUpSpawnerTest() {
        platform::Scene& scene = hud.app.Scene();
        auto& camera = scene.CreateObject("MainCamera");
        camera.tag = "MainCamera";
        camera.GetTransform().localPosition = {0, 2, -10};
        camera.AddComponent<platform::Camera>();
        style = pickups::PickUpStyle::Load(hud.app.app.Assets(), "BoosterStyle");
        pickupTemplate = {"templates/pickups/PickUp",
                          hud.app.app.Assets().LoadTemplate("templates/pickups/PickUp")};
    }

    // Creates a spawn point at x on the ground line and records it for OnField. The template is
    // assigned while the object is inactive, so the point already has it when it wakes.
    pickups::PickUpSpawnPoint& Point(float x) {
        auto& object = hud.app.Scene().CreateObject("Point");
        object.SetActive(false);
        object.GetTransform().localPosition = {x, 0, 0};
        auto& point = object.AddComponent<pickups::PickUpSpawnPoint>();
        point.boosterTemplate = pickupTemplate;
        object.SetActive(true);
        points.push_back(&point);
        return point;
    }
    // Activates the spawner after its period and style are set. Tests that want points on the
    // field create them before calling this.
    pickups::PickUpSpawner& Spawner(float period) {
        auto& object = hud.app.Scene().CreateObject("Spawner");
        object.SetActive(false);
        auto& spawner = object.AddComponent<pickups::PickUpSpawner>();
        spawner.spawnPeriod = period;
        spawner.boosterStyle = style;
        object.SetActive(true);
        return spawner;
    }
    // Counts filled points among those made by Point, so 3 here means that three points hold
    // something, not that three pickups exist somewhere in the scene.
    int OnField() const {
        int n = 0;
        for (auto* p : points)
            n += p->IsEmpty() ? 0 : 1;
        return n;
    }
    // Reads the pickup as the first child of the point. The point must be filled when this is
    // called, because the child and its component are used without a check.
    static pickups::PickUp& PickUpAt(pickups::PickUpSpawnPoint& point) {
        return *point.GetTransform().Children().front()->Object().GetComponent<pickups::PickUp>();
    }
    /// A car of two colliders with a counting upgrade of `type`.
    CountingUpgrade& CountingCar(PickUpType type, bool isPlayer,
                                 std::array<platform::Collider*, 2>& colliders) {
        platform::Scene& scene = hud.app.Scene();
        auto& car = scene.CreateObject("Car");
        car.SetActive(false);
        auto& upgrade = car.AddComponent<CountingUpgrade>();
        upgrade.type = type;
        auto& manager = car.AddComponent<pickups::CarPickUpManager>();
        // The colliders sit on child objects, so a pickup touched by one has to find the car
        // through the parent. The caller's array receives both pointers.
        for (auto& c : colliders)
            c = &scene.CreateObject("Part", &car.GetTransform())
                     .AddComponent<platform::BoxCollider>();
        car.SetActive(true);
        // The role is set after activation, once the manager and the upgrade are awake on the same
        // object.
        manager.SetIsPlayer(isPlayer);
        return upgrade;
    }
    // Delivers the trigger event straight to the components of the pickup's object. No physics
    // step runs, so a test decides exactly which collider touches and in what order.
    void Touch(pickups::PickUp& pickup, platform::Collider& collider) {
        hud.app.Scene().SendToObject(pickup.Object(),
                                     [&](platform::Component& c) { c.OnTriggerEnter(collider); });
    }

    HudFixture hud;
    pickups::PickUpStyleRef style;
    platform::TemplateRef pickupTemplate;
    std::vector<pickups::PickUpSpawnPoint*> points;
};

TEST_F(PickUpSpawnerTest, FirstPickupOnTheFirstFrameThenOnePerPeriodUpToOnePerPoint) {
    for (float x : {-5.0f, 0.0f, 5.0f})
        Point(x);
    Spawner(10);
    hud.app.Frames(1);
    EXPECT_EQ(OnField(), 1);
    // Still short of the 10 s period after the first frame, so the count has to stay at one.
    hud.app.RunFor(9.9);
    EXPECT_EQ(OnField(), 1);
    hud.app.RunFor(25);  // attempts at 10 and 20 fill the field; the one at 30 finds no point
    EXPECT_EQ(OnField(), 3);
    // About 35 s have passed here. The attempt at 30 was lost on a full field, so the freed middle
    // point must wait for the one at 40: 4.5 s more ends near 39.4 and still shows two, and one
    // further second crosses 40.
    hud.app.Scene().DestroyImmediate(points[1]->GetTransform().Children().front()->Object());
    hud.app.RunFor(4.5);  // the lost attempt is not repeated before the next period
    EXPECT_EQ(OnField(), 2);
    hud.app.RunFor(1);
    EXPECT_EQ(OnField(), 3);
}

TEST_F(PickUpSpawnerTest, NoSpawnPointsMeansNothingIsMade) {
    pickups::PickUpSpawner& spawner = Spawner(2);
    hud.app.RunFor(5);
    EXPECT_TRUE(spawner.boosterSpawnPoints.empty());
    // With a period of 2 s and 5 s run, attempts fall at 0, 2 and 4, and the next is due at 6. The
    // schedule has to move on even when there is no point to fill.
    EXPECT_GT(spawner.nextSpawnTime, 5);
}

TEST_F(PickUpSpawnerTest, EveryKindIsDrawnAboutEquallyOftenAtOnePoint) {
    pickups::PickUpSpawnPoint& point = Point(0);
    std::array<int, pickups::PickUpTypeCount> counts{};
    // Six kinds over 600 draws give 100 each on average, with a standard deviation of about 9. The
    // bounds of 60 and 140 lie more than four deviations away, so an even draw very rarely fails.
    for (int i = 0; i < 600; ++i) {
        point.Spawn(*style);
        platform::SceneObject& made = point.GetTransform().Children().front()->Object();
        ++counts[static_cast<std::size_t>(made.GetComponent<pickups::PickUp>()->type)];
        // Removal must be immediate: the next pass spawns at the same point and reads its first
        // child again, with no frame run in between.
        hud.app.Scene().DestroyImmediate(made);
    }
    for (int n : counts) {
        EXPECT_GT(n, 60);
        EXPECT_LT(n, 140);
    }
}

TEST_F(PickUpSpawnerTest, TwoCollidersOfOneCarInOneStepCollectOnce) {
    pickups::PickUpSpawnPoint& point = Point(0);
    point.Spawn(*style);
    pickups::PickUp& pickup = PickUpAt(point);
    // The spawned kind is random, so it is overwritten to match the upgrade being counted.
    pickup.type = PickUpType::Fix;
    std::array<platform::Collider*, 2> colliders{};
    CountingUpgrade& fix = CountingCar(PickUpType::Fix, true, colliders);
    Touch(pickup, *colliders[0]);
    // The pickup is still in the scene at the second touch, since its removal waits for the end of
    // the frame. It has to remember by itself that it was already collected, or the count would be
    // 2.
    Touch(pickup, *colliders[1]);
    EXPECT_EQ(fix.pickups, 1);
    EXPECT_FALSE(point.IsEmpty());  // gone at the end of the frame
    hud.app.Frames(1);
    EXPECT_TRUE(point.IsEmpty());
}

TEST_F(PickUpSpawnerTest, OpponentTakesANitroAwayWithoutGainingIt) {
    pickups::PickUpSpawnPoint& point = Point(0);
    point.Spawn(*style);
    pickups::PickUp& pickup = PickUpAt(point);
    pickup.type = PickUpType::Nitro;
    std::array<platform::Collider*, 2> colliders{};
    CountingUpgrade& nitro = CountingCar(PickUpType::Nitro, false, colliders);
    Touch(pickup, *colliders[0]);
    hud.app.Frames(1);
    // Both halves matter: the opponent's upgrade stays untouched, yet the pickup is used up and
    // the point is free for another.
    EXPECT_EQ(nitro.pickups, 0);
    EXPECT_TRUE(point.IsEmpty());
}

TEST_F(PickUpSpawnerTest, NeitherALooseColliderNorACarsSensorSphereCollects) {
    pickups::PickUpSpawnPoint& point = Point(0);
    point.Spawn(*style);
    pickups::PickUp& pickup = PickUpAt(point);
    auto& wall = hud.app.Scene().CreateObject("Wall").AddComponent<platform::BoxCollider>();
    std::array<platform::Collider*, 2> colliders{};
    // The car is given an upgrade of whatever kind was drawn, so a count of zero means that
    // nothing was collected and not that the kinds differed.
    CountingUpgrade& taken = CountingCar(pickup.type, true, colliders);
    colliders[0]->isTrigger = true;  // like the AI driver's far-reaching detector
    Touch(pickup, wall);
    Touch(pickup, *colliders[0]);
    hud.app.Frames(1);
    EXPECT_FALSE(point.IsEmpty());
    EXPECT_EQ(taken.pickups, 0);
}

TEST_F(PickUpSpawnerTest, VisualScalesAndRisesWithTheSquaredDistanceFromTheCamera) {
    auto& visual = hud.app.Scene().CreateObject("Visual");
    auto& scaler = visual.AddComponent<pickups::DistanceScaler>();
    // The three pairs are the scale range, the distance range and the height range, each from near
    // to far.
    scaler.Init({1, 3}, {10, 20}, {1, 2});
    struct Case {
        float distance, scale, height;
    };
    // The blend runs on squared distance. The midpoint of 100 and 400 is 250, so the halfway
    // values of scale 2 and height 1.5 appear at about 15.8 m and not at 15 m.
    const float halfway = std::sqrt((100.0f + 400.0f) / 2);
    for (Case c :
         {Case{4, 1, 1}, Case{10, 1, 1}, Case{halfway, 2, 1.5f}, Case{20, 3, 2}, Case{50, 3, 2}}) {
        // Reset on each pass because OnFrame moves the visual vertically. At the camera's height
        // of 2, the distance is exactly the offset along z. Cases 4 and 50 lie outside the range
        // and must be held at its ends.
        visual.GetTransform().localPosition = {0, 2, -10 + c.distance};  // level with the camera
        scaler.OnFrame();
        EXPECT_NEAR(visual.GetTransform().localScale.x, c.scale, 1e-4f) << c.distance;
        EXPECT_NEAR(visual.GetTransform().Position().y, c.height, 1e-4f) << c.distance;
    }
    scaler.Init({1, 3}, {10, 10}, {1, 2});  // equal bounds: the near values
    // The visual is still 50 m away, yet the scale is the near one. A range of zero width has no
    // ratio to compute, so this case needs its own answer.
    scaler.OnFrame();
    EXPECT_NEAR(visual.GetTransform().localScale.x, 1, 1e-4f);
}

TEST_F(PickUpSpawnerTest, OffScreenPickupsNeitherScaleNorSpin) {
    pickups::PickUpSpawnPoint& point = Point(0);
    point.Spawn(*style);
    pickups::PickUp& pickup = PickUpAt(point);
    auto* scaler = pickup.Object().GetComponentInChildren<pickups::DistanceScaler>();
    auto* rotator = pickup.Object().GetComponent<pickups::Rotator>();
    auto* tool = pickup.Object().GetComponentInChildren<pickups::VisibilityTool>();
    ASSERT_TRUE(scaler && rotator && tool);
    hud.app.Frames(2);
    EXPECT_TRUE(scaler->IsEnabled() && rotator->IsEnabled());
    platform::Quat before = pickup.GetTransform().localRotation;
    // Half a turn about y makes the camera look down -z, which leaves the pickup at the origin
    // behind it.
    hud.app.Scene().Find("MainCamera")->GetTransform().SetEulerAngles({0, 180, 0});
    hud.app.Frames(2);
    EXPECT_FALSE(scaler->IsEnabled() || rotator->IsEnabled());
    platform::Quat still = pickup.GetTransform().localRotation;
    hud.app.Frames(10);
    EXPECT_EQ(pickup.GetTransform().localRotation.EulerAngles().y, still.EulerAngles().y);
    // The rotation did change between the first reading and the moment the rotator went off.
    // Without this check, a rotator that does not turn at all would also satisfy the stillness
    // test above.
    EXPECT_NE(still.EulerAngles().y, before.EulerAngles().y);
}

}  // namespace
}  // namespace crumple::testing
