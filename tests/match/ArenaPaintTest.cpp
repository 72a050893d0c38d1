/*
 * Loads the arena scene in a fresh app for each call, lets one frame pass and copies how the cars
 * on the controller's roster are painted into plain records. The tests then work on those records
 * alone, so two loads can be compared after both apps are gone. One seed is loaded twice to prove
 * the colours repeat, and further seeds show that opponents vary.
 */
#include <gtest/gtest.h>

#include <set>

#include "garage/CarSettingsLevel.h"
#include "match/GameController.h"
#include "match/MatchComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

struct PaintedCar {
    std::string model;
    bool player = false;
    platform::Color shown;
    // Kept for its address only. The app that loaded the scene is destroyed before the list is
    // returned, so this must not be dereferenced.
    const platform::Material* material = nullptr;
    bool signature = false;  ///< wears colour 0
};

/// Loads the real arena with the Sedan (car 1) chosen in colour 3 and lists how its cars look
/// once the first frame has ended.
std::vector<PaintedCar> PaintedArena(std::uint64_t seed) {
    TestApp app(CRUMPLE_ASSET_DIR, seed);
    app.Prefs().SetInt("SelectedCarIndex", 1);
    app.Prefs().SetInt("CarColor1", 3);
    match::RegisterGameComponents(app.app.Registry());
    app.app.LoadSceneNow("Arena");
    app.Frames(1);
    std::vector<PaintedCar> cars;
    auto& controller = *match::GameController::Instance();
    for (const auto& car : controller.targets) {
        auto* paint = car->Object().GetComponent<garage::CarSettingsLevel>();
        EXPECT_NE(paint, nullptr) << car->Object().name;
        if (!paint)
            continue;
        // The first colourable part stands for the whole car. The reference matters: the record
        // below keeps the address of this very material, not of a copy.
        auto& body = paint->colorableParts.at(0)
                         .Get()
                         ->GetComponent<platform::MeshRenderer>()
                         ->GetMaterial();
        cars.push_back({car->Object().name, car.Get() == controller.player.Get(),
                        body.GetColor(paint->colorName), &body,
                        body.GetColor(paint->colorName) == paint->colors.at(0)});
        // Every car wears a colour of its own palette.
        bool inPalette = false;
        for (const auto& c : paint->colors)
            inPalette = inPalette || c == cars.back().shown;
        EXPECT_TRUE(inPalette) << car->Object().name;
    }
    return cars;
}

TEST(ArenaPaintTest, ThePlayerWearsTheStoredColourAndOpponentsAReproducibleRandomOne) {
    auto first = PaintedArena(7);
    // Must stop the test here on a wrong count, since the next lines index the first record.
    ASSERT_EQ(first.size(), 6u);
    ASSERT_TRUE(first[0].player);
    EXPECT_NE(first[0].model.find("Sedan"), std::string::npos);
    platform::Color stored{0.98f, 0.8f, 0.1f, 1};  // the Sedan's colour 3: yellow
    EXPECT_EQ(first[0].shown, stored);

    auto again = PaintedArena(7);
    ASSERT_EQ(again.size(), first.size());
    std::set<const platform::Material*> materials;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(again[i].model, first[i].model);
        EXPECT_EQ(again[i].shown, first[i].shown) << first[i].model;
        // The insertion reports false when the address is already in the set, which would mean
        // that painting one car repaints another.
        EXPECT_TRUE(materials.insert(first[i].material).second) << "two cars share a material";
    }

    // Over a few seeds the opponents do not all wear their signature colour.
    int otherThanSignature = 0;
    // One seed could by chance give the opponents their colour 0, so the count is summed over
    // three loads and a single other colour is enough.
    for (std::uint64_t seed : {1, 2, 3}) {
        for (const auto& car : PaintedArena(seed))
            otherThanSignature += !car.player && !car.signature ? 1 : 0;
    }
    EXPECT_GT(otherThanSignature, 0);
}

}  // namespace
}  // namespace crumple::testing
