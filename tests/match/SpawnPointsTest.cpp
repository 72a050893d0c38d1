/*
 * Builds small arenas as JSON in a temporary folder, loads them and checks which cars the spawner
 * puts into the match. A test picks the number of models, spawn points and cars plus a seed, may
 * store a saved car choice, then calls Start and reads the controller's targets. The player comes
 * first in that list and the opponents follow. Since opponents are drawn at random, the drawing
 * rules are checked over a range of seeds.
 */
#include <gtest/gtest.h>

#include <set>

#include "combat/DeformableMesh.h"
#include "match/AICarController.h"
#include "match/GameController.h"
#include "match/MatchComponents.h"
#include "match/SpawnPoints.h"
#include "platform/scene/DataError.h"
#include "platform/vehicle/Shadow.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

/// An arena of `points` spawn points over a floor and `models` car templates (Car0, Car1, ...),
/// each a car reduced to what the spawner touches and the loader asks of every car.
class SpawnArena {
public:
    // Writes the templates and the scene before anything is loaded, so a bad combination of counts
    // shows up in Start and not here. Component types are registered first because the loader
    // looks them up by the names used in the JSON.
    SpawnArena(int models, int points, int carsCount, std::uint64_t seed = 1)
        : app(assets.Path(), seed) {
        match::RegisterGameComponents(app.app.Registry());
        std::string templates, spawnPoints, pointObjects;
        for (int m = 0; m < models; ++m) {
            std::string name = "Car" + std::to_string(m);
            // References such as healthBar are object paths that start at the template's root, so
            // they carry the car's name: for Car1 the bar is Car1/Bar/Fill. Renaming a child means
            // changing its path too.
            assets.Write("templates/" + name + ".json", R"({"objects": [{"name": ")" + name + R"(",
                "components": [{"type": "Rigidbody"}, {"type": "VehicleController"},
                    {"type": "AICarController"},
                    {"type": "Shadow", "projShadow": ")" + name +
                                                            R"(/Projector"},
                    {"type": "CarHealth", "healthBar": ")" + name +
                                                            R"(/Bar/Fill"},
                    {"type": "DeformableMesh"}, {"type": "Car1", "CarHullDeformable": ")" +
                                                            name + R"("}],
                "children": [{"name": "Projector", "components": [{"type": "ShadowProjector"}]},
                             {"name": "Bar", "children": [{"name": "Fill"}]},
                             {"name": "Wheel", "components": [{"type": "WheelCollider"}]}]}]})");
            // The separator goes in front of all entries but the first, since JSON allows no
            // trailing comma. Two models give "templates/Car0", "templates/Car1".
            templates += (m ? ", \"" : "\"") + std::string("templates/") + name + "\"";
        }
        for (int p = 0; p < points; ++p) {
            std::string name = "P" + std::to_string(p);
            spawnPoints += (p ? ", \"" : "\"") + std::string("Spawns/") + name + "\"";
            // Points stand 10 apart along x, so P3 is at x = 30 and a car's x tells which point it
            // got.
            pointObjects += (p ? ", " : "") + std::string(R"({"name": ")") + name +
                            R"(", "position": [)" + std::to_string(p * 10) + ", 0, 0]}";
        }
        // The order of the objects matters: Spawns is at index 5 with SpawnPoints as its component
        // 0, and the test of broken limits expects exactly that path in the error. An object
        // inserted before it shifts the index.
        assets.Write("scenes/Arena.json", R"({"objects": [
            {"name": "Live", "components": [{"type": "Text"}]},
            {"name": "Wallet", "components": [{"type": "PlayerMoney"}]},
            {"name": "WinMenu", "active": false, "children": [
                {"name": "Reward", "components": [{"type": "Text"}]}]},
            {"name": "FailMenu", "active": false, "children": [{"name": "Panel", "children": [
                {"name": "Reward", "components": [{"type": "Text"}]}]}]},
            {"name": "GameController", "components": [{"type": "GameController",
                "liveTargets": "Live", "playerMoney": "Wallet", "winMenu": "WinMenu",
                "failMenu": "FailMenu", "winReward": "WinMenu/Reward",
                "loseReward": "FailMenu/Panel/Reward"}]},
            {"name": "Spawns", "components": [{"type": "SpawnPoints", "carsCount": )" +
                                              std::to_string(carsCount) + R"(,
                "carTemplates": [)" + templates +
                                              R"(], "spawnPoint": [)" + spawnPoints + R"(]}],
             "children": [)" + pointObjects + R"(]},
            {"name": "Floor", "position": [0, -1.5, 0],
             "components": [{"type": "BoxCollider", "size": [500, 2, 500]}]}]})");
    }

    // The returned controller belongs to the loaded scene, so use it while the arena is alive. Its
    // targets are filled once the frame has run. A DataError from the spawner passes through to
    // the caller.
    match::GameController& Start() {
        app.app.LoadSceneNow("Arena");
        app.Frames(1);  // the spawner works in the first frame
        return *match::GameController::Instance();
    }

    // Must stay declared before app, which is constructed from its path; members are built in this
    // order and destroyed in reverse.
    TempDir assets;
    TestApp app;
};

// Template names in the order of the targets, so index 0 is the player's model.
std::vector<std::string> Models(const match::GameController& controller) {
    std::vector<std::string> names;
    for (const auto& car : controller.targets)
        names.push_back(car->Object().name);
    return names;
}

// Three opponents are drawn without repeats from Car0 to Car3, and Car3 is held back while others
// remain. That leaves Car0, Car1 and Car2, so the player's own Car2 is also driven by an opponent.
TEST(SpawnPointsTest, ThePlayerDrivesTheSavedModelAndOpponentsNeverDrawTheLastWhileOthersRemain) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        SpawnArena arena(4, 8, 4, seed);
        arena.app.Prefs().SetInt("SelectedCarIndex", 2);
        auto& controller = arena.Start();
        auto models = Models(controller);
        ASSERT_EQ(models.size(), 4u);
        EXPECT_EQ(models[0], "Car2");
        std::set<std::string> opponents(models.begin() + 1, models.end());
        EXPECT_EQ(opponents.size(), 3u);  // three different models
        EXPECT_FALSE(opponents.contains("Car3"));
        std::set<float> spots;
        for (const auto& car : controller.targets)
            spots.insert(car->GetTransform().Position().x);
        EXPECT_EQ(spots.size(), 4u);  // no two cars on one spawn point
    }
}

// Three opponents use up all three models: Car0 and Car1 go first in either order, and Car2 is
// left for the last one.
TEST(SpawnPointsTest, WithOneTemplateLeftTheLastOpponentTakesIt) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SpawnArena arena(3, 8, 4, seed);
        auto models = Models(arena.Start());
        ASSERT_EQ(models.size(), 4u);
        EXPECT_EQ(models[0], "Car0");  // no saved choice: the first model
        EXPECT_EQ(models[3], "Car2");
    }
}

// All cars come from templates with the same pieces. The player loses the AI controller and the
// floating bar, while opponents lose the shadow component together with its Projector child.
TEST(SpawnPointsTest, RolesArePlayedByAddingAndRemovingPieces) {
    SpawnArena arena(3, 4, 3);
    auto& controller = arena.Start();
    auto& player = *controller.player;
    EXPECT_EQ(controller.targets.front().Get(), &player);
    EXPECT_EQ(player.Object().GetComponent<match::AICarController>(), nullptr);
    EXPECT_FALSE(player.externalController);
    EXPECT_NE(player.Object().GetComponent<platform::Shadow>(), nullptr);
    EXPECT_EQ(player.GetTransform().Find("Bar"), nullptr);  // the floating bar is gone
    EXPECT_TRUE(player.Object().GetComponent<combat::DeformableMesh>()->isPlayer);
    for (std::size_t i = 1; i < controller.targets.size(); ++i) {
        auto& car = controller.targets[i]->Object();
        EXPECT_FALSE(car.GetComponent<combat::DeformableMesh>()->isPlayer);
        EXPECT_NE(car.GetComponent<match::AICarController>(), nullptr);
        EXPECT_EQ(car.GetComponent<platform::Shadow>(), nullptr);
        EXPECT_EQ(car.GetTransform().Find("Projector"), nullptr);
        EXPECT_NE(car.GetTransform().Find("Bar"), nullptr);
    }
}

TEST(SpawnPointsTest, OneCarMatchesAndBrokenLimitsNeitherCrashNorOverfill) {
    SpawnArena single(2, 3, 1);
    EXPECT_EQ(single.Start().targets.size(), 1u);

    struct Case {
        int models, points, cars;
        const char* limit;
    };
    // The limit is the smaller of the spawn points and the models plus one for the player. Case 5,
    // 3, 6 stops at its 3 points; case 2, 8, 4 stops at 2 opponents + 1 player = 3.
    for (Case c : {Case{5, 3, 6, "at most 3 cars"}, Case{2, 8, 4, "at most 3 cars"}}) {
        SpawnArena crowded(c.models, c.points, c.cars);
        try {
            crowded.Start();
            ADD_FAILURE() << c.cars << " cars were accepted";
        } catch (const platform::DataError& e) {
            EXPECT_EQ(e.JsonPath(), "/objects/5/components/0/carsCount");
            EXPECT_NE(e.Reason().find(c.limit), std::string::npos) << e.what();
        }
    }

    SpawnArena stale(2, 3, 2);
    // Index 7 is out of range for two models, so the first one is driven, but the stored choice
    // must stay 7 and not be overwritten by the fallback.
    stale.app.Prefs().SetInt("SelectedCarIndex", 7);  // saved by a garage with more cars
    auto& controller = stale.Start();
    EXPECT_EQ(controller.player->Object().name, "Car0");
    EXPECT_EQ(stale.app.Prefs().GetInt("SelectedCarIndex"), 7);
}

}  // namespace
}  // namespace crumple::testing
