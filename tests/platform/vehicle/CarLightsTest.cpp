/*
 * Checks the rear lights in two steps: a table of driver inputs goes through the static
 * CarLights::For, which needs no scene, and then a spawned car shows that the chosen state reaches
 * the drawn tail light material. The second test writes inputs to the car, runs one frame and
 * reads the result, since the lights change only when a frame runs.
 */
#include "VehicleFixture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarLights.h"

namespace crumple::testing {
namespace {

using platform::CarLights;
using platform::RearLights;

TEST(CarLightsTest, ShowBrakingAgainstTheDirectionOfTravelAndWhiteInReverse) {
    struct Case {
        int direction;
        float gas, brake, handbrake;
        bool held;
        RearLights shown;
    };
    // Direction swaps what the pedals show: gas 1 is Off at direction 1 but Braking at -1. Being
    // held outweighs gas, so {1, 1, 0, 0, true} is Braking.
    for (Case c :
         {Case{1, 0, 0, 0, false, RearLights::Off}, Case{1, 1, 0, 0, false, RearLights::Off},
          Case{1, 0, 0.3f, 0, false, RearLights::Braking},
          Case{1, 0, 0, 1, false, RearLights::Braking},     // out of play: handbrake on
          Case{1, 1, 0, 0, true, RearLights::Braking},      // waiting for the GO
          Case{-1, 0, 1, 0, false, RearLights::Reversing},  // brake drives backwards
          Case{-1, 0, 0, 0, false, RearLights::Reversing},
          Case{-1, 1, 0, 0, false, RearLights::Braking}}) {
        EXPECT_EQ(CarLights::For(c.direction, c.gas, c.brake, c.handbrake, c.held), c.shown)
            << c.direction << " gas " << c.gas << " brake " << c.brake;
    }
}

class CarLightsOnACarTest : public VehicleFixture {};

TEST_F(CarLightsOnACarTest, LightOnlyTheTailLightMaterialAndGiveItBackItsOwnColour) {
    auto& car = Car();
    auto& body = Scene().CreateObject("Body", &car.GetTransform());
    auto& renderer = body.AddComponent<platform::MeshRenderer>();
    auto paint = std::make_shared<platform::Material>();
    paint->name = "Paint";
    auto tail = std::make_shared<platform::Material>();
    tail->name = "TailLight";
    tail->SetColor({0.6f, 0.05f, 0.05f, 1});
    renderer.sharedMaterials = {paint, tail};
    auto& lights = car.Object().AddComponent<CarLights>();
    // Reads the drawn list again at each call, so a check sees the latest frame's materials.
    auto material = [&](std::size_t i) { return renderer.DrawnMaterials().at(i); };

    car.brakeInput = 1;
    app.Frames(1);
    EXPECT_EQ(lights.Shown(), RearLights::Braking);
    EXPECT_TRUE(material(1)->unlit);
    EXPECT_EQ(material(1)->GetColor(), lights.brakeColor);
    EXPECT_FALSE(material(0)->unlit);

    car.brakeInput = 0;
    car.direction = -1;
    app.Frames(1);
    EXPECT_EQ(material(1)->GetColor(), lights.reverseColor);

    // Two lit colours have been shown by now, so the original must have been kept from before the
    // first.
    car.direction = 1;
    app.Frames(1);
    EXPECT_EQ(lights.Shown(), RearLights::Off);
    EXPECT_FALSE(material(1)->unlit);
    EXPECT_EQ(material(1)->GetColor(), (platform::Color{0.6f, 0.05f, 0.05f, 1}));
}

}  // namespace
}  // namespace crumple::testing
