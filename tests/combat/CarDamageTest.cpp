/*
 * Feeds hand-made collisions to the CarDamage of one car and reads the result from the health of
 * both cars. DamageFixture builds the cars and a wall, Hit describes a contact, Collide delivers
 * it, and Lost tells how many of the 1000 points are gone. The layer masks decide who pays: a hit
 * on the car layer costs the other car, a hit on the arena layer costs the car itself. A counted
 * hit starts a cooldown of half a second, so a test that wants a second one to count has to let
 * that time pass first.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/CarDamage.h"
#include "match/ArenaFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "shell/Utils.h"

namespace crumple::testing {
namespace {

using combat::CarDamage;
using platform::Vec3;

constexpr int CarLayer = 8;
constexpr int ArenaLayer = 9;

/// Two cars facing +z side by side, and a wall; collisions are handed to the first car's
/// damage by hand, as the physics world would report them.
struct DamageFixture : ArenaFixture {
    DamageFixture() {
        self = &AddCar("Self", false, 1000);
        other = &AddCar("Other", false, 1000);
        damage = &self->Object().AddComponent<CarDamage>();
        damage->damageSelf = platform::LayerMask::Of({ArenaLayer});
        damage->damageOther = platform::LayerMask::Of({CarLayer});
        otherCollider = &other->Object().AddComponent<platform::BoxCollider>();
        other->Object().SetLayer(CarLayer);
        auto& wall = app.Scene().CreateObject("Wall");
        wall.SetLayer(ArenaLayer);
        wallCollider = &wall.AddComponent<platform::BoxCollider>();
        // One frame runs before the first hit, so the new objects and components have been through
        // an update.
        app.Frames(1);
    }

    /// A hit at `speed` with the first contact's normal (toward the first car) `normal`.
    platform::Collision Hit(platform::Collider& collider, float speed, Vec3 normal) {
        platform::Collision c;
        c.otherCollider = &collider;
        c.otherObject = &collider.Object();
        c.otherRoot = &collider.Object().GetTransform().Root().Object();
        // The layer is copied when the hit is built, so a test that changes an object's layer must
        // do so before it calls Hit.
        c.otherLayer = collider.Object().Layer();
        // The velocity lies wholly along the normal, so the speed of approach is exactly `speed`,
        // with no sliding part.
        c.relativeVelocity = normal * speed;
        c.contacts.push_back({Vec3::Zero(), normal, 0, nullptr, &collider});
        return c;
    }
    int Lost(platform::VehicleController& car) { return 1000 - Health(car).currentHealth; }
    void Collide(const platform::Collision& c) { damage->OnCollisionBegin(c); }
    void WaitCooldown() { app.RunFor(0.5); }

    platform::VehicleController* self = nullptr;
    platform::VehicleController* other = nullptr;
    CarDamage* damage = nullptr;
    platform::Collider* otherCollider = nullptr;
    platform::Collider* wallCollider = nullptr;
};

TEST(CarDamageTest, CarHitsDealDamageBySpeedWithASmallSpread) {
    struct Case {
        const char* name;
        float speed;
        Vec3 normal;  // toward this car; the other car faces +z
        float boost;
        int low, high;
    };
    // The side rows fit 1.5 points per unit of speed: 30 gives 45, 60 gives 90, and 90 gives no
    // more than 60 does. A hit from the other car's front costs 0.6 of that, 27 instead of 45. At
    // 20.5 the product 30.75 is cut to 30, while 20 itself is not yet enough. The lower bounds
    // leave room for the spread.
    const Case cases[] = {
        {"side hit at 30", 30, {1, 0, 0}, 1, 44, 45},
        {"side hit at 60", 60, {1, 0, 0}, 1, 89, 90},
        {"side hit at 90 is capped", 90, {1, 0, 0}, 1, 89, 90},
        {"its front toward us at 30", 30, {0, 0, 1}, 1, 26, 27},
        {"boosted side hit at 30", 30, {1, 0, 0}, 2, 89, 90},
        {"just above the threshold", 20.5f, {1, 0, 0}, 1, 30, 30},
        {"exactly the threshold", 20, {1, 0, 0}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row keeps the cooldown and the losses of the row before out of
        // it.
        DamageFixture f;
        f.damage->damageRatio = c.boost;
        f.damage->OnUpgrade(c.boost != 1);
        f.Collide(f.Hit(*f.otherCollider, c.speed, c.normal));
        EXPECT_GE(f.Lost(*f.other), c.low);
        EXPECT_LE(f.Lost(*f.other), c.high);
        EXPECT_EQ(f.Lost(*f.self), 0);
    }
}

TEST(CarDamageTest, LandingNeedsTenTimesTheSpeedAndStartsNoCooldownBelowIt) {
    DamageFixture f;
    // A contact normal along the car's own up axis is what marks a hit as a landing.
    Vec3 up = f.self->GetTransform().Up();
    f.Collide(f.Hit(*f.wallCollider, 150, up));  // the ground pushes the car up
    EXPECT_EQ(f.Lost(*f.self), 0);
    f.Collide(f.Hit(*f.wallCollider, 30, {1, 0, 0}));  // no cooldown: a wall hit right after counts
    EXPECT_GE(f.Lost(*f.self), 44);
    f.WaitCooldown();
    // The wall hit has already cost points, so the landing is measured as a difference.
    int before = f.Lost(*f.self);
    f.Collide(f.Hit(*f.wallCollider, 201, up));
    // Landing raises the threshold from 20 to 200 but does not scale the loss: a tenth of 201
    // would cost only about 30 points, not 89.
    EXPECT_GE(f.Lost(*f.self) - before, 89);
}

TEST(CarDamageTest, ACountedHitStartsAHalfSecondCooldown) {
    DamageFixture f;
    f.Collide(f.Hit(*f.otherCollider, 30, {1, 0, 0}));
    int first = f.Lost(*f.other);
    f.app.RunFor(0.4);
    f.Collide(f.Hit(*f.otherCollider, 30, {1, 0, 0}));
    EXPECT_EQ(f.Lost(*f.other), first);
    // This makes 0.5 s since the first hit. The ignored hit at 0.4 s must not have started the
    // cooldown again, or this one would be ignored too.
    f.app.RunFor(0.1);
    f.Collide(f.Hit(*f.otherCollider, 30, {1, 0, 0}));
    EXPECT_GT(f.Lost(*f.other), first);
}

TEST(CarDamageTest, TheCooldownLastsHalfASecondHoweverLongTheGameHasRun) {
    // After a week of play a float clock moves in sixteenths of a second; hits at offsets finer
    // than that show whether the cooldown stretches or shrinks with the run's length.
    for (int steps : {0, 1 << 25}) {
        // The eight starts lie 0 to 70 ms after the clock's advance and so span more than one
        // sixteenth of a second, 62.5 ms.
        for (int start = 0; start < 8; ++start) {
            SCOPED_TRACE("clock advanced by " + std::to_string(steps) + " steps, first hit " +
                         std::to_string(start * 10) + " ms later");
            DamageFixture f;
            f.app.AdvanceClock(steps);
            f.app.Frames(1, 0.01f * static_cast<float>(start));
            f.Collide(f.Hit(*f.otherCollider, 30, {1, 0, 0}));
            int first = f.Lost(*f.other);
            // The two later hits come 0.45 s and 0.51 s after the first, close on either side of
            // the half second.
            f.app.RunFor(0.45);
            f.Collide(f.Hit(*f.otherCollider, 30, {1, 0, 0}));
            EXPECT_EQ(f.Lost(*f.other), first);
            f.app.RunFor(0.06);
            f.Collide(f.Hit(*f.otherCollider, 30, {1, 0, 0}));
            EXPECT_GT(f.Lost(*f.other), first);
        }
    }
}

TEST(CarDamageTest, OwnCollidersAndUnmaskedLayersAreIgnoredWithoutCooldown) {
    DamageFixture f;
    // Listing the other car's collider as the car's own makes an otherwise full hit count as
    // touching itself.
    f.damage->localColliders = {f.otherCollider};
    f.Collide(f.Hit(*f.otherCollider, 60, {1, 0, 0}));
    EXPECT_EQ(f.Lost(*f.other), 0);

    f.damage->localColliders.clear();
    // Layer 3 is in neither mask, so neither car may pay for this hit.
    f.other->Object().SetLayer(3);
    f.Collide(f.Hit(*f.otherCollider, 60, {1, 0, 0}));
    EXPECT_EQ(f.Lost(*f.other), 0);
    f.other->Object().SetLayer(CarLayer);
    f.Collide(f.Hit(*f.otherCollider, 60, {1, 0, 0}));  // not on cooldown
    EXPECT_GE(f.Lost(*f.other), 89);
}

TEST(CarDamageTest, AHitOnSomethingWithoutHealthStillStartsTheCooldown) {
    DamageFixture f;
    auto& crate = f.app.Scene().CreateObject("Crate");
    crate.SetLayer(CarLayer);
    auto& crateCollider = crate.AddComponent<platform::BoxCollider>();
    f.Collide(f.Hit(crateCollider, 60, {1, 0, 0}));
    // This hit would cost about 90 points if the crate had not used up the cooldown.
    f.Collide(f.Hit(*f.otherCollider, 60, {1, 0, 0}));
    EXPECT_EQ(f.Lost(*f.other), 0);
}

TEST(UtilsTest, IsMaskContainsLayerTakesTheLayerModulo32) {
    using shell::Utils;
    EXPECT_FALSE(Utils::IsMaskContainsLayer(platform::LayerMask{0}, 0));
    EXPECT_FALSE(Utils::IsMaskContainsLayer(platform::LayerMask{0}, 31));
    EXPECT_TRUE(Utils::IsMaskContainsLayer(platform::LayerMask{1}, 0));
    // Layer 32 wraps round to 0 and so finds bit 0 set.
    EXPECT_TRUE(Utils::IsMaskContainsLayer(platform::LayerMask{1}, 32));
    EXPECT_FALSE(Utils::IsMaskContainsLayer(platform::LayerMask{1}, 1));
    // Layer 31 is the top bit, which must be tested without tripping over the sign of an int.
    EXPECT_TRUE(Utils::IsMaskContainsLayer(platform::LayerMask{0x80000000u}, 31));
}

}  // namespace
}  // namespace crumple::testing
