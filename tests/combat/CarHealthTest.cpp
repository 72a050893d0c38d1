/*
 * Covers the life of a car's health: scaled damage, the thresholds that drive the colour and the
 * smoke, the bar over the car or on the HUD, and the elimination at zero. CarWithBar hangs a bar,
 * smoke and fire on an arena car and calls OnCreate once these are wired. ChangeHealth adds a
 * signed amount as it is, while Damage first multiplies by the current armour ratio and then
 * subtracts. The last test covers the billboard that turns such a bar to the camera and hides it
 * up close.
 */
#include <gtest/gtest.h>

#include <limits>

#include "combat/CameraFacingBillboard.h"
#include "combat/HealthGui.h"
#include "match/ArenaFixture.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace crumple::testing {
namespace {

using combat::CarHealth;

/// A car with the floating bar in its three levels and smoke and fire effects.
struct CarWithBar : ArenaFixture {
    explicit CarWithBar(int maxHealth = 100) {
        car = &AddCar("Car", false, maxHealth);
        platform::Scene& scene = app.Scene();
        auto& root = scene.CreateObject("HealthBar", &car->GetTransform());
        auto& fill = scene.CreateObject("Fill", &root.GetTransform());
        scene.CreateObject("Sprite", &fill.GetTransform()).AddComponent<platform::SpriteRenderer>();
        auto& smoke = scene.CreateObject("Smoke", &car->GetTransform())
                          .AddComponent<platform::ParticleSystem>();
        // Smoke is switched by its emitting flag but fire by its object's active state, so each
        // starts off in its own way.
        smoke.emitting = false;
        auto& fire = scene.CreateObject("Fire", &car->GetTransform())
                         .AddComponent<platform::ParticleSystem>();
        fire.Object().SetActive(false);
        health = &Health(*car);
        // The bar is the Fill object, whose x scale shows the health; the sprite that takes the
        // colour hangs one level below it.
        health->healthBar = fill.GetTransform();
        health->smoke = smoke;
        health->fire = fire;
        health->OnCreate();  // takes the sprite below the bar, as a car template's setup does
    }
    bool Smoking() const { return health->smoke->emitting; }

    platform::VehicleController* car = nullptr;
    CarHealth* health = nullptr;
};

TEST(CarHealthTest, ThresholdsAreTruncatedAndColoursFollowThem) {
    CarWithBar hundred(100);
    EXPECT_EQ(hundred.health->lowHealth, 25);
    EXPECT_EQ(hundred.health->veryLowHealth, 10);
    CarWithBar thirty(30);
    // The thresholds are a quarter and a tenth of the maximum: 30 gives 7.5, cut to 7, and 3.
    EXPECT_EQ(thirty.health->lowHealth, 7);
    EXPECT_EQ(thirty.health->veryLowHealth, 3);

    struct Case {
        int health;
        platform::Color color;
    };
    // A threshold itself still has the better colour: 25 is green and 24 yellow, 10 is yellow and
    // 9 red.
    for (Case c :
         {Case{100, CarHealth::Green}, Case{25, CarHealth::Green}, Case{24, CarHealth::Yellow},
          Case{10, CarHealth::Yellow}, Case{9, CarHealth::Red}}) {
        // ChangeHealth takes a difference, so the step is worked out from the current health to
        // land on the wanted value.
        hundred.health->ChangeHealth(c.health - hundred.health->currentHealth);
        EXPECT_EQ(hundred.health->HealthColor(), c.color) << c.health;
        EXPECT_EQ(hundred.health->healthSprite->color, c.color) << c.health;
        EXPECT_FLOAT_EQ(hundred.health->healthBar->localScale.x, c.health / 100.0f);
    }
}

TEST(CarHealthTest, DamageIsScaledByTheArmourRatioAndTruncated) {
    CarWithBar car;
    car.health->damageRatio = 0.5f;
    car.health->upgradeDamageRatio = 0.25f;
    // OnUpgrade picks the ratio in use: false takes damageRatio, true takes upgradeDamageRatio.
    car.health->OnUpgrade(false);
    car.health->Damage(45);
    // 45 × 0.5 is 22.5, cut to 22. With the upgrade, 45 × 0.25 is 11.25, cut to 11.
    EXPECT_EQ(car.health->currentHealth, 100 - 22);
    car.health->OnUpgrade(true);
    car.health->Damage(45);
    EXPECT_EQ(car.health->currentHealth, 78 - 11);
}

TEST(CarHealthTest, DamageBeyondTheIntRangeIsClampedNotWrapped) {
    struct Case {
        const char* name;
        float ratio;
        int value;
        int healthAfter;
    };
    // Converting a float outside the int range to int is undefined in C++, so the product has to
    // be limited before the conversion. Negative damage heals, and a NaN has no sensible limit and
    // counts as no damage.
    const Case cases[] = {
        {"huge product wrecks", 1e30f, 1000, 0},
        {"huge negative product heals to full", 1e30f, -1000, 100},
        {"largest value at ratio 1 wrecks", 1.0f, std::numeric_limits<int>::max(), 0},
        {"smallest value heals to full", 1.0f, std::numeric_limits<int>::min(), 100},
        {"infinite ratio wrecks", std::numeric_limits<float>::infinity(), 1, 0},
        {"no-number ratio takes nothing", std::numeric_limits<float>::quiet_NaN(), 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarWithBar car;
        // Starting from half health makes both outcomes visible, the drop to 0 and the rise to
        // 100.
        car.health->ChangeHealth(-50);
        // The ratio in use is set directly, since OnUpgrade would replace it with one of the
        // configured ones.
        car.health->currentDamageRatio = c.ratio;
        car.health->Damage(c.value);
        EXPECT_EQ(car.health->currentHealth, c.healthAfter);
    }
}

TEST(CarHealthTest, SmokeSwitchesAroundTheLowThresholdWithHysteresisAtExactlyLow) {
    CarWithBar car;
    car.health->ChangeHealth(-70);  // 30
    EXPECT_FALSE(car.Smoking());
    car.health->ChangeHealth(-6);  // 24
    EXPECT_TRUE(car.Smoking());
    // A change of zero runs the smoke check again without moving the health, and the smoke must
    // stay on.
    car.health->ChangeHealth(0);
    EXPECT_TRUE(car.Smoking());
    // At exactly 25 the smoke keeps its state: it starts below 25 and stops above it.
    car.health->ChangeHealth(1);  // exactly 25
    EXPECT_TRUE(car.Smoking());
    car.health->ChangeHealth(1);  // 26
    EXPECT_FALSE(car.Smoking());
}

TEST(CarHealthTest, HealthStaysWithinZeroAndMaxAndZeroEliminatesOnce) {
    CarWithBar car;
    car.app.Frames(1);
    car.health->ChangeHealth(500);
    EXPECT_EQ(car.health->currentHealth, 100);
    car.health->Damage(100000);
    // Health stops at 0 however large the damage, and reaching 0 is what eliminates the car.
    EXPECT_EQ(car.health->currentHealth, 0);
    EXPECT_TRUE(car.health->isDead);
    EXPECT_FALSE(car.car->canControl);
    EXPECT_FALSE(car.car->engineRunning);
    EXPECT_EQ(car.car->handbrakeInput, 1);
    EXPECT_TRUE(car.health->fire->Object().ActiveSelf());
    EXPECT_FALSE(car.health->healthBar->Object().ActiveSelf());
    // The car was the arena's only target, and its elimination takes it off the controller's list.
    EXPECT_TRUE(car.controller->targets.empty());

    // The scale is remembered because a dead car must ignore both healing and damage; a moved bar
    // would show that one of them got through.
    float barScale = car.health->healthBar->localScale.x;
    car.health->ChangeHealth(50);
    car.health->Damage(10);
    EXPECT_EQ(car.health->currentHealth, 0);
    EXPECT_EQ(car.health->healthBar->localScale.x, barScale);
}

TEST(CarHealthTest, AHealthOnSomethingThatIsNotACarEndsWithoutTouchingTheMatch) {
    ArenaFixture arena;
    arena.AddCar("Player", true);
    arena.AddCar("Opponent");
    auto& crate = arena.app.Scene().CreateObject("Crate").AddComponent<CarHealth>();
    crate.maxHealth = 10;
    // Called again after maxHealth is set, so that the health starts from 10.
    crate.OnCreate();
    arena.app.Frames(1);
    crate.Damage(100);
    // Three seconds leave time for a delayed reaction of the match to show, not just an immediate
    // one.
    arena.app.RunFor(3);
    EXPECT_TRUE(crate.isDead);
    // Both cars are still targets and the match goes on, because the crate never was one.
    EXPECT_EQ(arena.controller->targets.size(), 2u);
    EXPECT_FALSE(arena.controller->stop);
}

TEST(CarHealthTest, WithoutItsFloatingBarTheHealthGoesToTheHud) {
    CarWithBar car;
    auto& hudImage = car.app.Scene().CreateObject("HudBar").AddComponent<platform::Image>();
    auto& hud = car.app.Scene().CreateObject("Hud").AddComponent<combat::HealthGui>();
    hud.healthBar = hudImage;
    // The HUD is connected before the floating bar is destroyed, so the health has a place to be
    // shown from then on.
    car.health->healthUI = hud;
    car.health->DestroyHealthBar();
    EXPECT_FALSE(car.health->healthBar);
    EXPECT_EQ(car.car->GetTransform().Find("HealthBar"), nullptr);
    car.health->ChangeHealth(-76);
    // 100 − 76 leaves 24, a fill of 0.24, and 24 is just below the low threshold of 25, hence
    // yellow.
    EXPECT_FLOAT_EQ(hudImage.fillAmount, 0.24f);
    EXPECT_EQ(hudImage.color, CarHealth::Yellow);
}

}  // namespace
}  // namespace crumple::testing

namespace crumple::testing {
namespace {

TEST(CameraFacingBillboardTest, FacesTheCameraAndHidesWithinFiveUnits) {
    TestApp app;
    auto& camera = app.Scene().CreateObject("Camera");
    camera.tag = "MainCamera";
    // A turn of 90 degrees about y makes the camera look along +x from the origin, so the bar's x
    // is also its distance.
    camera.GetTransform().SetEulerAngles({0, 90, 0});
    auto& bar = app.Scene().CreateObject("HealthBar");
    auto& background = bar.AddComponent<platform::SpriteRenderer>();
    auto& fill = app.Scene().CreateObject("Fill", &bar.GetTransform());
    auto& sprite = app.Scene()
                       .CreateObject("Sprite", &fill.GetTransform())
                       .AddComponent<platform::SpriteRenderer>();
    auto& billboard = bar.AddComponent<combat::CameraFacingBillboard>();

    bar.GetTransform().localPosition = {10, 0, 0};
    app.Frames(1);
    // The billboard finds the sprite two levels below itself, past the Fill object, which has none
    // of its own.
    EXPECT_EQ(billboard.bar.Get(), &sprite);
    platform::Vec3 forward = bar.GetTransform().Forward();
    EXPECT_NEAR(forward.x, -1, 1e-4);  // opposite to the camera's forward axis (+x)
    // Background and fill are separate renderers and must switch together, or half a bar would
    // stay in view.
    EXPECT_TRUE(background.IsEnabled() && sprite.IsEnabled());

    bar.GetTransform().localPosition = {5, 0, 0};  // exactly 5 units: hidden
    app.Frames(1);
    EXPECT_FALSE(background.IsEnabled() || sprite.IsEnabled());
    // Coming back out shows the bar again, so hiding it did not stop the billboard from updating.
    bar.GetTransform().localPosition = {5.1f, 0, 0};
    app.Frames(1);
    EXPECT_TRUE(background.IsEnabled() && sprite.IsEnabled());
}

}  // namespace
}  // namespace crumple::testing
