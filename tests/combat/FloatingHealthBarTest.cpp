/*
 * Instantiates a car from each listed template and checks its health bar by world bounds, first
 * undamaged and then after losing half its health. The bounds of the full bar are the reference
 * for the damaged one, so they are taken before Damage is called. No frame runs in between, which
 * means the fill has to follow the health within the call itself.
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
    // app is constructed before this body runs, although it is declared below it, and the types
    // are registered before a test loads its template.
    FloatingHealthBarTest() { match::RegisterGameComponents(app.app.Registry()); }
    TestApp app;
};

TEST_P(FloatingHealthBarTest, TheFillShrinksFromTheRightInsideItsFramedBackground) {
    std::string name = std::string("templates/cars/") + GetParam();
    auto& car = app.Scene().Instantiate({name, app.app.Assets().LoadTemplate(name)}, {}, {});
    platform::Transform* bar = car.GetTransform().Find("HealthBar");
    ASSERT_TRUE(bar);
    auto* back = bar->Object().GetComponent<SpriteRenderer>();
    auto* fill = bar->Find("Fill/Sprite")->Object().GetComponent<SpriteRenderer>();
    ASSERT_TRUE(back && fill);
    EXPECT_FLOAT_EQ(back->width, 1.2f);
    EXPECT_FLOAT_EQ(back->height, 0.12f);
    EXPECT_GT(back->border, 0) << "framed";
    EXPECT_GT(fill->sortingOrder, back->sortingOrder);

    auto frame = back->WorldBounds(), full = fill->WorldBounds();
    EXPECT_GT(full.Min().x, frame.Min().x + back->border) << "the fill sits inside the back";
    EXPECT_LT(full.Max().x, frame.Max().x - back->border);
    EXPECT_LT(full.Size().y, back->height);
    auto* health = car.GetComponent<combat::CarHealth>();
    ASSERT_TRUE(health);
    health->Damage(health->MaxHealth() / 2);
    auto left = fill->WorldBounds();
    // A fill scaled about its centre would fail here: at half health its left end would move
    // inwards by a quarter of the full width.
    EXPECT_NEAR(left.Min().x, full.Min().x, 1e-4f) << "the left end stays put";
    float fraction = static_cast<float>(health->CurrentHealth()) / health->MaxHealth();
    // Keeps the width check meaningful, since near a fraction of 1 a bar that hardly shrinks could
    // pass.
    ASSERT_LT(fraction, 0.9f);
    EXPECT_NEAR(left.Size().x, full.Size().x * fraction, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cars, FloatingHealthBarTest,
                         ::testing::Values("Hatchback", "Sedan", "Pickup", "Muscle", "Coupe",
                                           "Van"));

}  // namespace
}  // namespace crumple::testing
