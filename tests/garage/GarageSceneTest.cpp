/*
 * Loads the shipped garage scene in a test app, clicks its own buttons and checks the texts,
 * visible objects and saved prefs that result. A test calls Load first with the coins to start
 * from; the small helpers then find objects by their path in the scene. The expected car list,
 * palettes and figures come from the arena and car template files, so the garage is held to the
 * same data as the arena. The parameterized suite follows Play to the arena or to the offer, and
 * the last test looks at screen positions instead of behaviour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "garage/CarLocked.h"
#include "garage/CarSettingsLevel.h"
#include "garage/GarageController.h"
#include "garage/SavedMoney.h"
#include "match/MatchComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/TestApp.h"

namespace crumple::garage {
namespace {

/// The garage scene as the game ships it, played through its own controls.
class GarageSceneTest : public ::testing::Test {
protected:
    // Starts a test with a given wallet. The coins are stored before the scene loads so that its
    // wallet opens with them, and the component types are registered before the scene that uses
    // them is read. Other prefs that should be in place from the start must also be set before
    // this call.
    void Load(int coins) {
        SavedMoney::Save(app.Prefs(), coins);
        match::RegisterGameComponents(app.app.Registry());
        app.app.LoadSceneNow("Garage");
        app.Frames(1);
        controller = GarageController::Instance();
        ASSERT_NE(controller, nullptr);
    }
    platform::SceneObject& Object(const char* path) {
        platform::SceneObject* object = app.Scene().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // Clicks the button directly, without a screen position, so a passing test says nothing about
    // whether a finger could reach it; EveryControlIsOnScreenAndNotCovered checks that.
    void Press(const char* path) { Object(path).GetComponent<platform::Button>()->Click(); }
    bool Active(const char* path) { return Object(path).ActiveInHierarchy(); }
    std::string TextOf(const char* path) {
        return Object(path).GetComponent<platform::Text>()->text;
    }

    crumple::testing::TestApp app;
    GarageController* controller = nullptr;
};

TEST_F(GarageSceneTest, ShowsTheArenasCarsInItsOrderWithTheirPalettes) {
    Load(5000);
    std::ifstream arenaFile(std::string(CRUMPLE_ASSET_DIR) + "/scenes/Arena.json");
    auto arena = nlohmann::json::parse(arenaFile);
    nlohmann::json templates;
    for (const auto& object : arena["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component["type"] == "SpawnPoints")
                templates = component["carTemplates"];
    // Must hold before the loop, which reads both lists with the same index and so also pins their
    // order.
    ASSERT_EQ(controller->cars.size(), templates.size());
    for (std::size_t i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(templates[i].get<std::string>());
        std::ifstream file(std::string(CRUMPLE_ASSET_DIR) + "/" + templates[i].get<std::string>() +
                           ".json");
        auto root = nlohmann::json::parse(file)["objects"][0];
        EXPECT_EQ(controller->cars[i]->name, root["name"]);
        nlohmann::json paint;
        for (const auto& component : root["components"])
            if (component["type"] == "CarSettingsLevel")
                paint = component;
        auto* garagePaint = controller->cars[i]->GetComponent<CarSettingsLevel>();
        ASSERT_NE(garagePaint, nullptr);
        EXPECT_EQ(garagePaint->carId, paint["carId"].get<int>());
        // A differing count ends the test here, since the loop below indexes both palettes by c.
        ASSERT_EQ(garagePaint->ColorCount(), static_cast<int>(paint["colors"].size()));
        EXPECT_GE(garagePaint->ColorCount(), 6);
        EXPECT_GE(garagePaint->ColorCount(), static_cast<int>(controller->colorLocker.size()));
        for (int c = 0; c < garagePaint->ColorCount(); ++c)
            EXPECT_FLOAT_EQ(garagePaint->colors[static_cast<std::size_t>(c)].r,
                            paint["colors"][static_cast<std::size_t>(c)][0].get<float>());
        auto* lock = controller->cars[i]->GetComponent<CarLocked>();
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->carLocked, i > 0);
        // Reachable after a few matches: a win pays 10000, a wreck at least 1000.
        EXPECT_LE(lock->carPrice, 30000);
    }
    // Painted by the model's body, not some other part.
    auto* body = controller->cars[0]->GetComponent<CarSettingsLevel>()->colorableParts[0].Get();
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->GetComponent<platform::MeshRenderer>(), nullptr);
}

TEST_F(GarageSceneTest, BrowsingBuyingAndTheShopWorkThroughTheControls) {
    // 8000 is exactly the price of car 2, so the purchase below leaves 0 coins and the next car is
    // out of reach. Buying also selects the car, without a press on Select.
    Load(8000);
    EXPECT_EQ(TextOf("Canvas/Wallet/Coins"), "8000");
    EXPECT_FALSE(Active("Canvas/Buy"));
    EXPECT_FALSE(Active("Canvas/Select"));
    EXPECT_TRUE(Active("Canvas/Colors"));
    Press("Canvas/Next");
    Press("Canvas/Next");
    ASSERT_TRUE(Active("Canvas/Buy"));
    EXPECT_EQ(TextOf("Canvas/Buy/Price"), "8000");
    Press("Canvas/Buy");
    EXPECT_EQ(TextOf("Canvas/Wallet/Coins"), "0");
    EXPECT_EQ(app.Prefs().GetInt("SelectedCarIndex"), 2);
    EXPECT_FALSE(Active("Canvas/Buy"));

    Press("Canvas/Next");
    // With 0 coins the same Buy button opens the shop instead, and car 3 must not get its Open
    // key.
    Press("Canvas/Buy");
    EXPECT_TRUE(Active("Canvas/Shop"));
    EXPECT_FALSE(app.Prefs().HasKey("Car3Open"));
    Press("Canvas/Shop/Panel/FreeCoins");  // no network has a video yet: nothing happens
    EXPECT_EQ(TextOf("Canvas/Wallet/Coins"), "0");
    Press("Canvas/Shop/Panel/Close");
    EXPECT_FALSE(Active("Canvas/Shop"));

    // The bought car is owned and unlocks colours; the swatches show its own palette.
    Press("Canvas/Prev");
    EXPECT_TRUE(Active("Canvas/Colors/Swatch3/Lock"));
    EXPECT_FALSE(Active("Canvas/Colors/Swatch0/Lock"));
    Press("Canvas/Colors/Swatch0");
    EXPECT_EQ(app.Prefs().GetInt("CarColor2"), 0);
    Press("Canvas/Colors/Swatch3");  // under its lock: refused
    EXPECT_EQ(app.Prefs().GetInt("CarColor2"), 0);
    // Pressing the lock only notes swatch 3 in colorToUnlock. The OpenedRewardColor call then
    // removes the lock and also stores 3 as the car's colour, with no second press on the swatch.
    Press("Canvas/Colors/Swatch3/Lock");
    EXPECT_EQ(controller->colorToUnlock, 3);
    controller->OpenedRewardColor();  // as the ad manager does when the video finishes
    EXPECT_FALSE(Active("Canvas/Colors/Swatch3/Lock"));
    EXPECT_EQ(app.Prefs().GetInt("CarColor2"), 3);

    // The shared scene action leaves after its short delay.
    Press("Canvas/Play");
    // Brackets the delay: the garage is still there 2.0 s after Play, and the arena has replaced
    // it by 2.2 s.
    app.RunFor(2.0);
    EXPECT_EQ(app.Scene().Name(), "Garage");
    app.RunFor(0.2);
    EXPECT_EQ(app.Scene().Name(), "Arena");
}

TEST_F(GarageSceneTest, TheCardTellsEachCarsNameStandingAndTemplateFigures) {
    Load(5000);
    struct Figure {
        const char* component;
        const char* field;
        const char* unit;
    };
    // An entry's position is the suffix of its scene objects: entry 0 is checked against Figure0
    // and Bar0. Reordering the table would break that match.
    const Figure figures[] = {{"VehicleController", "topSpeed", " km/h"},
                              {"CarHealth", "maxHealth", ""},
                              {"Rigidbody", "mass", " kg"},
                              {"CarDamage", "collisionDamage", ""}};
    // Each figure of each car, straight from its template file.
    std::vector<std::vector<double>> values;
    // The rows of all cars are gathered before any check, because each bar is scaled by the lowest
    // and highest value among them.
    for (const auto& car : controller->cars) {
        std::ifstream file(std::string(CRUMPLE_ASSET_DIR) + "/templates/cars/" + car->name +
                           ".json");
        auto root = nlohmann::json::parse(file)["objects"][0];
        std::vector<double> row;
        // The outer loop runs over the figures, so a row keeps the table's order however the
        // template lists its components.
        for (const Figure& f : figures)
            for (const auto& component : root["components"])
                if (component["type"] == f.component)
                    row.push_back(component[f.field].get<double>());
        // A missing or repeated component would shift the later columns, so the row must hold
        // exactly one value per figure.
        ASSERT_EQ(row.size(), std::size(figures)) << car->name;
        values.push_back(row);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string name = controller->cars[i]->name;
        SCOPED_TRACE(name);
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        EXPECT_EQ(TextOf("Canvas/Card/Name"), name);
        auto* lock = controller->cars[i]->GetComponent<CarLocked>();
        EXPECT_EQ(TextOf("Canvas/Card/Standing"),
                  i == 0 ? "SELECTED" : std::to_string(lock->carPrice));
        EXPECT_EQ(Active("Canvas/Card/Coin"), i != 0);
        for (std::size_t f = 0; f < std::size(figures); ++f) {
            std::string index = std::to_string(f);
            // The card shows whole numbers: a topSpeed of 179.6 would read "180 km/h".
            EXPECT_EQ(TextOf(("Canvas/Card/Figure" + index).c_str()),
                      std::to_string(std::lround(values[i][f])) + figures[f].unit);
            double lo = values[i][f], hi = values[i][f];
            for (const auto& row : values) {
                lo = std::min(lo, row[f]);
                hi = std::max(hi, row[f]);
            }
            float fill = Object(("Canvas/Card/Bar" + index).c_str())
                             .GetComponent<platform::Image>()
                             ->fillAmount;
            // The bar runs from 0.2 for the lowest car to 1.0 for the highest. With values 100,
            // 150 and 200 the middle one fills 0.2 + 0.8 * 50 / 100 = 0.6. At least two cars must
            // differ in each figure, as hi - lo is the divisor.
            EXPECT_NEAR(fill, 0.2 + 0.8 * (values[i][f] - lo) / (hi - lo), 1e-4) << index;
        }
        Press("Canvas/Next");
    }
}

// One way of pressing Play: the coins and the car on show decide between the arena and the offer.
// The canBuy field counts only when offered is true.
struct PlayCase {
    const char* name;
    int coins;
    int car;       ///< browsed to before Play; car 2 is owned, car 0 selected
    bool offered;  ///< Play opens the offer rather than the arena
    bool canBuy;   ///< and the offer sells it
};

void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

class GaragePlayTest : public GarageSceneTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(GaragePlayTest, PlayDrivesTheCarOnShowOrOffersIt) {
    const PlayCase& c = GetParam();
    // Stored before Load so that the scene starts with car 2 owned while car 0 stays selected.
    app.Prefs().SetInt("Car2Open", 1);
    Load(c.coins);
    for (int i = 0; i < c.car; ++i)
        Press("Canvas/Next");
    Press("Canvas/Play");
    EXPECT_EQ(Active("Canvas/Offer"), c.offered);
    if (c.offered) {
        EXPECT_EQ(Active("Canvas/Offer/Panel/Buy"), c.canBuy);
        EXPECT_EQ(Active("Canvas/Offer/Panel/FreeCoins"), !c.canBuy);
        // Longer than the 2.2 s in which Play reaches the arena, so a start going on behind the
        // offer would be noticed.
        app.RunFor(3);
        EXPECT_EQ(app.Scene().Name(), "Garage");  // nothing starts behind the offer
        EXPECT_EQ(app.Prefs().GetInt("SelectedCarIndex"), 0);
        if (!c.canBuy)
            return;
        // One press pays, opens and selects the car and starts the drive, with no second press on
        // Play. The wallet ends at 0 because the case that can buy brings exactly the price.
        Press("Canvas/Offer/Panel/Buy");
        EXPECT_EQ(TextOf("Canvas/Wallet/Coins"), "0");
        EXPECT_EQ(app.Prefs().GetInt("Car" + std::to_string(c.car) + "Open"), 1);
        EXPECT_FALSE(Active("Canvas/Offer"));
    }
    EXPECT_EQ(app.Prefs().GetInt("SelectedCarIndex"), c.car);
    app.RunFor(2.2);
    EXPECT_EQ(app.Scene().Name(), "Arena");
}

// 4000 and 3999 coins sit at and just below the price of car 1. The lambda makes each name part of
// the test's name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cars, GaragePlayTest,
    ::testing::Values(PlayCase{"TheSelectedCar", 0, 0, false, false},
                      PlayCase{"AnOwnedCarNotSelected", 0, 2, false, false},
                      PlayCase{"ACarForSaleWithinReach", 4000, 1, true, true},
                      PlayCase{"ACarForSaleOneCoinShort", 3999, 1, true, false}),
    [](const ::testing::TestParamInfo<PlayCase>& param) { return std::string(param.param.name); });

TEST_F(GarageSceneTest, EveryControlIsOnScreenAndNotCovered) {
    Load(0);
    auto* ui = app.Scene().GetSystem<platform::UiSystem>();
    ASSERT_NE(ui, nullptr);
    Press("Canvas/Next");  // a car for sale shows the buy control
    // The press changed which controls are shown, so the rectangles are worked out anew before
    // they are read.
    ui->Layout();
    for (const char* path :
         {"Canvas/Prev", "Canvas/Next", "Canvas/Buy", "Canvas/Play", "Canvas/FreeCoins",
          "Canvas/Colors/Swatch1/Lock", "Canvas/Colors/Swatch7/Lock"}) {
        SCOPED_TRACE(path);
        const platform::UiElement* element = ui->ElementOf(Object(path));
        ASSERT_NE(element, nullptr);
        platform::Rect r = element->screenRect;
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, 1280);
        EXPECT_LE(r.y + r.height, 720);
        EXPECT_GE(r.width, 48);  // big enough for a finger
        // Asks for the button at the centre of the rectangle; another button lying on top there
        // would be returned instead.
        EXPECT_EQ(ui->ButtonAt(r.Center()), Object(path).GetComponent<platform::Button>());
    }
}

}  // namespace
}  // namespace crumple::garage
