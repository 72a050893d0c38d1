#include "PhysicsFixture.h"

#include <algorithm>

#include "platform/physics/LayerMask.h"

namespace crumple::testing {
namespace {

using platform::LayerMask;
using platform::Vec3;

class QueryTest : public PhysicsFixture {
protected:
    // Along x the car covers -2 to -1, the rock -0.5 to 0.5 and the coin 1 to 2, with a box far
    // off at 30. The car is a body, the rock is static and the coin is a trigger, so the kinds are
    // all represented.
    QueryTest() {
        World().SetGravity(Vec3::Zero());
        rock = Box("Rock", {0, 0, 0}, {1, 1, 1}, 0, ArenaLayer).GetComponent<platform::Collider>();
        car = Box("Car", {-1.5f, 0, 0}, {1, 1, 1}, 5, CarLayer).GetComponent<platform::Collider>();
        coin = Sphere("Coin", {1.5f, 0, 0}, 0.5f, true, PickupLayer)
                   .GetComponent<platform::Collider>();
        Box("Far", {30, 0, 0}, {1, 1, 1}, 0, ArenaLayer);
    }

    platform::Collider* rock = nullptr;
    platform::Collider* car = nullptr;
    platform::Collider* coin = nullptr;
};

TEST_F(QueryTest, OverlapSphereHonoursTheMaskAndTheTriggerOption) {
    struct Case {
        LayerMask mask;
        bool triggers;
        std::vector<platform::Collider*> expected;
    };
    // Asked before any step: the bodies are built on demand.
    for (const Case& c : {
             // A radius of 1.2 reaches 0.2 into both the car and the coin, whose near sides are at
             // -1 and 1. The default mask lets every layer through, as the first two cases show.
             Case{LayerMask{}, true, {car, rock, coin}},
             Case{LayerMask{}, false, {car, rock}},
             Case{LayerMask::Of({CarLayer}), true, {car}},
             Case{LayerMask::Of({PickupLayer}), true, {coin}},
             Case{LayerMask::Of({PickupLayer}), false, {}},
             Case{LayerMask::Of({ArenaLayer, PickupLayer}), true, {rock, coin}},
         }) {
        auto found = World().OverlapSphere({0, 0, 0}, 1.2f, c.mask, c.triggers);
        // The order of the results is not part of the contract, so both lists are sorted by
        // address before they are compared.
        std::sort(found.begin(), found.end());
        auto expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << "mask " << c.mask.bits << " triggers " << c.triggers;
    }
    // Touching counts; a sphere inside a box counts; a sphere short of it does not.
    EXPECT_EQ(World().OverlapSphere({0, 0.9f, 0}, 0.41f, LayerMask::Of({ArenaLayer})).size(), 1u);
    EXPECT_EQ(World().OverlapSphere({0, 0, 0}, 0.1f, LayerMask::Of({ArenaLayer})).size(), 1u);
    // The rock's top is at 0.5, which is 0.4 below this centre: radius 0.41 reaches it and 0.3
    // does not.
    EXPECT_TRUE(World().OverlapSphere({0, 0.9f, 0}, 0.3f, LayerMask::Of({ArenaLayer})).empty());
}

TEST_F(QueryTest, RaycastFindsTheNearestColliderOnTheMask) {
    // The direction has length 2 on purpose. The distance must still come back in world units, 10
    // - 0.5 = 9.5, and not as 4.75 lengths of the direction.
    auto hit = World().Raycast({10, 0, 0}, {-2, 0, 0}, 50);
    ASSERT_TRUE(hit);
    // The coin is a trigger, so by default the ray passes it and stops at the rock.
    EXPECT_EQ(hit->collider, rock);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 0.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, 1, 1e-3f);

    auto withTriggers = World().Raycast({10, 0, 0}, {-1, 0, 0}, 50, {}, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->collider, coin);
    // The mask removes the rock as well as the coin, so the ray goes through both to the car
    // behind them.
    auto carsOnly = World().Raycast({10, 0, 0}, {-1, 0, 0}, 50, LayerMask::Of({CarLayer}));
    ASSERT_TRUE(carsOnly);
    EXPECT_EQ(carsOnly->collider, car);
    // This ray ends at x = 5, short of the coin's far side at 2; the box at 30 lies behind its
    // start.
    EXPECT_FALSE(World().Raycast({10, 0, 0}, {-1, 0, 0}, 5));
    EXPECT_FALSE(World().Raycast({10, 0, 0}, {0, 1, 0}, 50));
}

TEST_F(QueryTest, QueriesTellTheCollidersOfOneBodyApart) {
    auto& truck = Scene().CreateObject("Truck");
    truck.GetTransform().localPosition = {0, 10, 0};
    truck.AddComponent<platform::Rigidbody>();
    auto& cab = Scene().CreateObject("Cab", &truck.GetTransform());
    cab.GetTransform().localPosition = {0, 0, 2};
    auto& cabBox = cab.AddComponent<platform::BoxCollider>();
    auto& bed = Scene().CreateObject("Bed", &truck.GetTransform());
    // Only the bed changes layer. The cab stays on layer 0, so a mask can separate two colliders
    // that share one body.
    bed.SetLayer(CarLayer);
    bed.GetTransform().localPosition = {0, 0, -2};
    auto& bedBox = bed.AddComponent<platform::BoxCollider>();

    // The ray runs from y = 20 down to y = 5, past the truck at 10 but short of the fixture's row
    // at 0. A miss becomes nullptr, so the result can be compared directly.
    auto down = [&](float z, LayerMask mask = {}) {
        auto hit = World().Raycast({0, 20, z}, {0, -1, 0}, 15, mask);
        return hit ? hit->collider : nullptr;
    };
    EXPECT_EQ(down(2), &cabBox);
    EXPECT_EQ(down(-2), &bedBox);
    EXPECT_EQ(down(2, LayerMask::Of({CarLayer})), nullptr);
    EXPECT_EQ(World().OverlapSphere({0, 10, -2}, 0.2f), std::vector<platform::Collider*>{&bedBox});
    // The sphere sits midway between the cab and the bed, so the mask decides which one is
    // returned.
    EXPECT_EQ(World().OverlapSphere({0, 10, 0}, 1.6f, LayerMask::Of({0})),
              std::vector<platform::Collider*>{&cabBox});
}

using QueryBetweenStepsTest = PhysicsFixture;

// Bullet sets a body's bounds before it moves it; queries until the next step must find the
// body where the step left it, also one that slept until a hit in that very step woke it.
TEST_F(QueryBetweenStepsTest, FindASleeperWokenByAHitWhereTheHitMovedIt) {
    Floor(ArenaLayer);
    auto& target = Box("Target", {0, 0.5f, 0}, {1, 1, 1}, 1, CarLayer);
    auto& body = *target.GetComponent<platform::Rigidbody>();
    Steps(200);
    ASSERT_TRUE(body.IsSleeping());
    Vec3 before = target.GetTransform().Position();
    // Face to face with it already, so that the first step both wakes and moves it.
    Box("Ram", {-1, 0.5f, 0}, {1, 1, 1}, 20, CarLayer)
        .GetComponent<platform::Rigidbody>()
        ->SetVelocity({100, 0, 0});
    Steps(1);
    ASSERT_FALSE(body.IsSleeping());
    Vec3 now = target.GetTransform().Position();
    // The ray below falls beyond the bounds it slept in, which reach a little past its side.
    ASSERT_GT(now.x - before.x, 0.3f);

    auto hit =
        World().Raycast({now.x + 0.45f, 5, now.z}, {0, -1, 0}, 10, LayerMask::Of({CarLayer}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, target.GetComponent<platform::Collider>());
    // The ram has pushed into it from behind, so the sphere may find both.
    auto found =
        World().OverlapSphere({now.x + 0.45f, now.y, now.z}, 0.01f, LayerMask::Of({CarLayer}));
    EXPECT_NE(std::find(found.begin(), found.end(), target.GetComponent<platform::Collider>()),
              found.end());
}

}  // namespace
}  // namespace crumple::testing
