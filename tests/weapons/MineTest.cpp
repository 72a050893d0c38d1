/*
 * Drops mines from their template among gravity-free box cars and checks what sets a mine off,
 * whom it hurts, how it pushes them and when its object goes away. A mine is triggered either by a
 * car touching it, which then becomes its activator and takes the direct damage, or by its fuse,
 * which leaves the activator empty. Other cars in range take the indirect damage.
 */
#include <gtest/gtest.h>

#include "platform/core/Quat.h"
#include "weapons/Mine.h"
#include "weapons/WeaponFixture.h"

namespace crumple::testing {
namespace {

using platform::Vec3;

class MineTest : public ::testing::Test {
protected:
    // The reference is good only while the mine's object lives; a test that runs past the removal
    // has to hold a Ref to the object instead.
    weapons::Mine& DropMine(Vec3 at) {
        auto& object = fixture.Scene().Instantiate(fixture.Template("templates/weapons/Mine"), at,
                                                   platform::Quat::Identity());
        return *object.GetComponent<weapons::Mine>();
    }
    static int Health(platform::VehicleController& car) {
        return WeaponFixture::Health(car).CurrentHealth();
    }
    static Vec3 Velocity(platform::VehicleController& car) {
        return WeaponFixture::Body(car).Velocity();
    }

    WeaponFixture fixture;
};

TEST_F(MineTest, TheCarDrivingOverItTakesItsDamageAndEveryCarInRangeIsHurtAndPushedAwayAndUp) {
    auto& mine = DropMine({0, 0, 0});
    auto& driver = fixture.AddCar("Driver", {0, 0.1f, -5});
    auto& beside = fixture.AddCar("Beside", {4, 0.1f, 0});
    auto& far = fixture.AddCar("Far", {0, 0.1f, 30});
    WeaponFixture::Health(driver).currentDamageRatio = 0.5f;  // the driver has armour on
    fixture.RunFor(0.1);
    WeaponFixture::Body(driver).SetVelocity({0, 0, 10});
    // Far stands 30 m away, so its untouched health proves something only if the range is shorter
    // than that.
    ASSERT_LT(mine.inderectRaduis, 30);

    double start = fixture.Now();
    // Steps frame by frame so that the checks run right after the explosion. The driver's nose
    // starts 3 m short of the mine's centre and closes at 10 m/s, so 2 s is ample and merely stops
    // the loop if nothing happens.
    while (!mine.isActivated && fixture.Now() - start < 2)
        fixture.RunFor(1.0 / 60);
    ASSERT_TRUE(mine.isActivated);
    EXPECT_EQ(mine.activator.Get(), &WeaponFixture::Health(driver));
    EXPECT_EQ(Health(driver), 100 - mine.damage / 2) << "its own damage only, armour applied";
    EXPECT_EQ(Health(beside), 100 - mine.inderectDamage);
    EXPECT_EQ(Health(far), 100);

    fixture.RunFor(1.0 / 60);  // the impulse shows in the next step's velocities
    // Away from the mine and a little upwards: the driver, which came at it from behind, is
    // thrown back; the car beside it sideways.
    EXPECT_LT(Velocity(driver).z, 5);
    EXPECT_GT(Velocity(driver).y, 0.5);
    EXPECT_GT(Velocity(beside).x, 5);
    EXPECT_GT(Velocity(beside).y, 0.5);
    EXPECT_EQ(Velocity(far), Vec3::Zero());
    EXPECT_FALSE(mine.model->ActiveSelf());
    EXPECT_TRUE(mine.explosion->ActiveSelf());
    EXPECT_FALSE(mine.IsEnabled());
}

TEST_F(MineTest, AnUntouchedMineExplodesByItsFuseAndHurtsEveryCarInRange) {
    auto& mine = DropMine({0, 0, 0});
    auto& left = fixture.AddCar("Left", {-4, 0.1f, 0});
    auto& right = fixture.AddCar("Right", {0, 0.1f, 4});
    // Ends 0.1 s before the fuse; the 0.2 s further on crosses it. Neither car touches the mine
    // meanwhile: the left one's near side is 3.1 m from its centre, the right one's tail 2 m.
    fixture.RunFor(mine.selfDestroyTime - 0.1);
    EXPECT_FALSE(mine.isActivated);
    EXPECT_EQ(Health(left), 100);

    fixture.RunFor(0.2);
    EXPECT_TRUE(mine.isActivated);
    EXPECT_FALSE(mine.activator);
    EXPECT_EQ(Health(left), 100 - mine.inderectDamage);
    EXPECT_EQ(Health(right), 100 - mine.inderectDamage);
    // A Ref becomes false when its object is removed, so it can still be asked when `mine` no
    // longer refers to anything.
    platform::Ref<platform::SceneObject> object = mine.Object();
    fixture.RunFor(weapons::Mine::DestroyTime - 0.1);
    EXPECT_TRUE(object);
    fixture.RunFor(0.2);
    EXPECT_FALSE(object) << "removed 3 s after the explosion";
}

TEST_F(MineTest, ASecondCarTouchingItDuringTheExplosionTakesNothing) {
    auto& mine = DropMine({0, 0, 0});
    auto& first = fixture.AddCar("First", {0, 0.1f, 0});
    auto& second = fixture.AddCar("Second", {20, 0.1f, 0});
    fixture.RunFor(0.1);
    ASSERT_TRUE(mine.isActivated);
    EXPECT_EQ(Health(first), 100 - mine.damage);
    EXPECT_EQ(Health(second), 100) << "out of range";

    // Puts the second car on top of the exploded mine, whose object outlasts the following second,
    // so a touch is possible and must have no effect.
    WeaponFixture::Body(second).Teleport({0, 0.1f, 0}, platform::Quat::Identity());
    fixture.RunFor(1);
    EXPECT_TRUE(mine.Object().IsAlive());
    EXPECT_EQ(Health(second), 100);
    EXPECT_EQ(mine.activator.Get(), &WeaponFixture::Health(first));
}

TEST_F(MineTest, TheCarThatDroppedTheMineSetsItOffWhenItBacksOverIt) {
    auto& car = fixture.AddCar("Player", {0, 0.1f, 0});
    // The mine lands 3.2 m behind the car's origin and the tail is 2 m behind it, which leaves 1.2
    // m to the mine's centre. The -0.1 cancels the car's own height of 0.1, putting the mine on
    // the floor.
    auto& mines = fixture.AddWeapon(car, pickups::PickUpType::Mine, "templates/weapons/Mine",
                                    {0, -0.1f, -3.2f}, false, 1);
    fixture.RunFor(0.1);
    mines.Use();
    auto* mine = fixture.Scene().FindObjectOfType<weapons::Mine>();
    ASSERT_NE(mine, nullptr);
    fixture.RunFor(0.5);
    ASSERT_FALSE(mine->isActivated) << "dropped clear of the car";

    WeaponFixture::Body(car).SetVelocity({0, 0, -6});
    fixture.RunFor(1);
    EXPECT_TRUE(mine->isActivated);
    EXPECT_EQ(mine->activator.Get(), &WeaponFixture::Health(car));
    EXPECT_EQ(Health(car), 100 - mine->damage);
}

}  // namespace
}  // namespace crumple::testing
