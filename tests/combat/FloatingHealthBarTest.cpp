/*
 * Instantiates a car template, takes half the car's health and compares the world bounds of the
 * bar's fill with those of its background. Size and draw order are read at full health, before the
 * damage. No frame runs between the damage and the measurement, so the bar has to be up to date as
 * soon as Damage returns.
 */
#include <gtest/gtest.h>

#include "combat/CarHealth.h"
#include "match/MatchComponents.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/AssetLibrary.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::SpriteRenderer;

/// The floating bar of each car as its template builds it.
class FloatingHealthBarTest : public ::testing::TestWithParam<const char*> {
protected:
    FloatingHealthBarTest() { match::RegisterGameComponents(app.app.Registry()); }
    TestApp app;
};

TEST_P(FloatingHealthBarTest, TheFillShrinksFromTheRightAndDrawsOverItsBackground) {
    std::string name = std::string("templates/cars/") + GetParam();
    auto& car = app.Scene().Instantiate({name, app.app.Assets().LoadTemplate(name)}, {}, {});
    platform::Transform* bar = car.GetTransform().Find("HealthBar");
    ASSERT_TRUE(bar);
    auto* back = bar->Object().GetComponent<SpriteRenderer>();
    auto* fill = bar->Find("Fill/Sprite")->Object().GetComponent<SpriteRenderer>();
    ASSERT_TRUE(back && fill);
    EXPECT_FLOAT_EQ(back->width, 1.2f);
    EXPECT_FLOAT_EQ(back->height, 0.12f);
    EXPECT_GT(fill->sortingOrder, back->sortingOrder);

    auto* health = car.GetComponent<combat::CarHealth>();
    ASSERT_TRUE(health);
    health->Damage(health->MaxHealth() / 2);
    auto full = back->WorldBounds(), left = fill->WorldBounds();
    EXPECT_NEAR(left.Min().x, full.Min().x, 1e-4f) << "the left end stays put";
    // The cast keeps the division from being done in whole numbers: 50 of 100 health must give
    // 0.5.
    float fraction = static_cast<float>(health->CurrentHealth()) / health->MaxHealth();
    // Guards the width check below, which a fill that never shrank would pass if the fraction were
    // close to 1.
    ASSERT_LT(fraction, 0.9f);
    EXPECT_NEAR(left.Max().x - left.Min().x, (full.Max().x - full.Min().x) * fraction, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cars, FloatingHealthBarTest,
                         ::testing::Values("Hatchback", "Sedan", "Pickup", "Muscle", "Coupe",
                                           "Van"));

}  // namespace
}  // namespace crumple::testing
