#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "garage/CarLocked.h"
#include "garage/CarSettingsLevel.h"
#include "garage/GarageController.h"
#include "garage/SavedMoney.h"
#include "match/MatchComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/TestApp.h"

namespace crumple::garage {
namespace {

/// The garage scene as the game ships it, played through its own controls.
class GarageSceneTest : public ::testing::Test {
protected:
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
    Press("Canvas/Colors/Swatch3/Lock");
    EXPECT_EQ(controller->colorToUnlock, 3);
    controller->OpenedRewardColor();  // as the ad manager does when the video finishes
    EXPECT_FALSE(Active("Canvas/Colors/Swatch3/Lock"));
    EXPECT_EQ(app.Prefs().GetInt("CarColor2"), 3);

    // The shared scene action leaves after its short delay.
    Press("Canvas/Play");
    app.RunFor(2.0);
    EXPECT_EQ(app.Scene().Name(), "Garage");
    app.RunFor(0.2);
    EXPECT_EQ(app.Scene().Name(), "Arena");
}

TEST_F(GarageSceneTest, EveryControlIsOnScreenAndNotCovered) {
    Load(0);
    auto* ui = app.Scene().GetSystem<platform::UiSystem>();
    ASSERT_NE(ui, nullptr);
    Press("Canvas/Next");  // a car for sale shows the buy control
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
        EXPECT_EQ(ui->ButtonAt(r.Center()), Object(path).GetComponent<platform::Button>());
    }
}

}  // namespace
}  // namespace crumple::garage
