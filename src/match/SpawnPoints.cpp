/*
 * Fills the arena at start: OnStart copies the configured lists into working lists, places the
 * player's car, then adds opponents until carsCount is reached. Spawning uses the working lists
 * up, a point for each car and a template for each opponent, while the capacity and choice queries
 * read the configured lists, which stay whole. Each new car goes onto the GameController's roster
 * and gets its pickup role. CheckData and CheckScene test the same needs on the scene's data
 * instead of on live objects.
 */
#include "match/SpawnPoints.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "combat/Car1.h"
#include "combat/CarDamage.h"
#include "combat/CarHealth.h"
#include "combat/DeformableMesh.h"
#include "match/AICarController.h"
#include "match/GameController.h"
#include "pickups/CarPickUpManager.h"
#include "pickups/UseBoosterUI.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SceneDataGeometry.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/ShadowProjector.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneData.h"
#include "platform/vehicle/Shadow.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace crumple::match {

void SpawnPoints::OnStart() {
    // Working copies, because spawning erases entries; MaxCars and CarChoiceProblem still need the
    // full lists afterwards.
    spawnPointList = spawnPoint;
    carTemplateList = carTemplates;
    platform::Log& log = GetScene().GetLog();
    // Tested before any spawning, since SpawnPlayer and SpawnOpponent use the instance without a
    // test.
    if (!GameController::Instance()) {
        log.Error("the arena has no GameController; no cars were made");
        return;
    }
    if (spawnPointList.empty() || carTemplateList.empty()) {
        log.Error("the arena has no spawn points or no car templates; no cars were made");
        return;
    }
    WarnOfMissingParts();
    SpawnPlayer();
    // Counting starts at 1 because the player's car is part of carsCount: 4 means three opponents.
    for (int i = 1; i < carsCount; ++i) {
        // Tested again before each opponent, as the previous spawn may have taken the last point
        // or template. The cars already made stay in the match.
        if (spawnPointList.empty() || carTemplateList.empty()) {
            log.Error("the arena has too few spawn points or car templates for " +
                      std::to_string(carsCount) + " cars");
            return;
        }
        SpawnOpponent();
    }
}

namespace {

// A plain function for each type, so that it can be stored in a table or passed as a pointer. The
// cast also accepts classes derived from T.
template <class T>
bool IsA(const platform::Component& component) {
    return dynamic_cast<const T*>(&component) != nullptr;
}

}  // namespace

void SpawnPoints::WarnOfMissingParts() const {
    struct Part {
        bool (*matches)(const platform::Component&);
        const char* what;
    };
    // Each text finishes the sentence "car template ... has no", so it has to begin with the
    // missing part and then say what that costs.
    static const Part Parts[] = {
        {IsA<AICarController>, "AICarController: opponents of this model do not drive"},
        {IsA<combat::CarDamage>, "CarDamage: cars of this model take no damage from collisions"},
        {IsA<combat::Car1>, "Car1 naming its hull: dents of this model pay no coins"},
    };
    platform::Log& log = GetScene().GetLog();
    for (const platform::TemplateRef& model : carTemplates) {
        if (!model || model.data->roots.empty())
            continue;  // nothing to read; spawning names a missing template
        const platform::ObjectData& root = model.data->roots.front();
        for (const Part& part : Parts) {
            if (!platform::HasComponentMatching(root, part.matches))
                log.Warning("car template '" + model.name + "' has no " + part.what);
        }
    }
}

int SpawnPoints::MaxCars() const {
    // The player's template is not used up, hence the extra one: 5 points and 3 templates give
    // min(5, 4) = 4 cars, the player and three opponents.
    return static_cast<int>(std::min(spawnPoint.size(), carTemplates.size() + 1));
}

std::string SpawnPoints::CarChoiceProblem(int car) const {
    int models = static_cast<int>(carTemplates.size());
    // An empty result means the choice is valid. With 3 templates, 2 passes and 3 is answered with
    // "cars 0 to 2".
    if (car >= 0 && car < models)
        return {};
    return "the arena has cars 0 to " + std::to_string(models - 1) + "; asked for car " +
           std::to_string(car);
}

// Needs at least one point and one template left, which OnStart has made sure of. It runs before
// the opponents, so the saved choice is looked up while the template list is still complete and
// its indices match the garage's order.
void SpawnPoints::SpawnPlayer() {
    platform::Scene& scene = GetScene();
    // The upper bound is exclusive, so p is a valid index into the free points.
    int p = scene.GetRandom().Range(0, static_cast<int>(spawnPointList.size()));
    int t = scene.GetEngine().Prefs().GetInt("SelectedCarIndex", 0);
    if (t < 0 || t >= static_cast<int>(carTemplateList.size())) {
        // A saved choice from another build of the garage: drive the first car, keep the save.
        scene.GetLog().Warning("saved car choice " + std::to_string(t) +
                               " is not a car of this arena; using car 0");
        t = 0;
    }
    const platform::Transform& point = *spawnPointList.at(static_cast<std::size_t>(p));
    auto& car =
        platform::VehicleController::Spawn(scene, carTemplateList.at(static_cast<std::size_t>(t)),
                                           point.Position(), point.Rotation(), true, true, true);
    GameController& controller = *GameController::Instance();
    controller.targets.emplace_back(car);
    // Gone before it ever runs: its setup would hand the car back to the computer.
    if (auto* driver = car.Object().GetComponent<AICarController>())
        car.Object().RemoveComponent(*driver);
    car.externalController = false;
    SetCarPickUp(car, true);
    controller.player = car;
    // Used without a test: the field rules demand CarHealth on the root of every template.
    car.Object().GetComponent<combat::CarHealth>()->DestroyHealthBar();
    // Only the point is used up. The template stays in the list, so an opponent may drive the same
    // model as the player.
    spawnPointList.erase(spawnPointList.begin() + p);
    // Car1 is optional, and so is the hull it names; without them the car still plays, but no hull
    // is marked as the player's.
    if (auto* link = car.Object().GetComponent<combat::Car1>()) {
        if (combat::DeformableMesh* hull = link->CarHullDeformable.Get())
            hull->isPlayer = true;
    }
}

// Draws a free point and a template, and removes both so that no later car gets the same entry.
// The caller must check that neither list is empty.
void SpawnPoints::SpawnOpponent() {
    platform::Scene& scene = GetScene();
    int q = scene.GetRandom().Range(0, static_cast<int>(spawnPointList.size()));
    // The upper bound leaves out the last template while two or more remain.
    int k = scene.GetRandom().Range(0, static_cast<int>(carTemplateList.size()) - 1);
    const platform::Transform& point = *spawnPointList.at(static_cast<std::size_t>(q));
    auto& car =
        platform::VehicleController::Spawn(scene, carTemplateList.at(static_cast<std::size_t>(k)),
                                           point.Position(), point.Rotation(), false, true, true);
    GameController::Instance()->targets.emplace_back(car);
    // Erased only after the spawn has read both entries, because k and q are places in the lists
    // as they stood before.
    carTemplateList.erase(carTemplateList.begin() + k);
    spawnPointList.erase(spawnPointList.begin() + q);
    if (auto* shadow = car.Object().GetComponent<platform::Shadow>()) {
        // The projector's object is destroyed first, while the component still holds the reference
        // to it.
        if (shadow->projShadow)
            scene.DestroyImmediate(shadow->projShadow->Object());
        car.Object().RemoveComponent(*shadow);
    }
    SetCarPickUp(car, false);
}

void SpawnPoints::SetCarPickUp(platform::VehicleController& car, bool isPlayer) {
    // Cars without pickups (a modder's bare template) simply take none.
    auto* manager = car.Object().GetComponent<pickups::CarPickUpManager>();
    if (!manager)
        return;
    // Each spawned car passes here once, and must: every further call with true would subscribe
    // its upgrades to the HUD again.
    manager->SetIsPlayer(isPlayer);
    // Opponents stop here, so the HUD's buttons stay bound to the player's manager.
    if (!isPlayer)
        return;
    if (auto* booster = car.GetScene().FindObjectOfType<pickups::UseBoosterUI>())
        booster->SetPlayerCar(manager);
}

void SpawnPoints::CheckData(const nlohmann::json& fields, const platform::CheckContext& ctx) {
    auto points = fields["spawnPoint"].size();
    auto models = fields["carTemplates"].size();
    if (points == 0)
        ctx.At("spawnPoint").Fail("the arena has no spawn points: every car starts on one");
    if (models == 0)
        ctx.At("carTemplates").Fail("the arena has no car templates: there is no car to make");
    // A missing count is read as 1, the same default the field has in the class.
    auto cars = fields.contains("carsCount") ? fields["carsCount"].get<long long>() : 1;
    // The player needs no template of its own, hence cars - 1. With 4 points and 2 templates, 3
    // cars pass; 4 fail because 3 > 2, and the message names min(4, 3) = 3.
    if (cars > static_cast<long long>(points) || cars - 1 > static_cast<long long>(models)) {
        ctx.At("carsCount")
            .Fail("the arena holds at most " + std::to_string(std::min(points, models + 1)) +
                  " cars: one per spawn point, and a model of its own for each opponent");
    }
}

void SpawnPoints::CheckScene(const nlohmann::json& fields, const platform::CheckContext& ctx) {
    const platform::SceneData& data = ctx.Data();
    // The counterpart of the test in OnStart, which can only log the lack and leave the arena
    // empty.
    if (!data.FindComponent(IsA<GameController>))
        ctx.Fail("the arena has no GameController: nothing would keep the roster or end the match");
    platform::SceneDataGeometry geometry(data, ctx.Assets());
    const nlohmann::json& points = fields["spawnPoint"];
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::string path = points[i].get<std::string>();
        // The resolved object is used at once, so every path must already name an object of the
        // scene here.
        platform::Vec3 at = geometry.WorldPosition(*data.Resolve(path));
        if (!geometry.DropBelow(at, MaxFloorDrop)) {
            // Fixed to one decimal, so that a position reads like "12.0, 0.5, -3.2".
            std::ostringstream where;
            where << std::fixed << std::setprecision(1) << at.x << ", " << at.y << ", " << at.z;
            ctx.At("spawnPoint")
                .At(std::to_string(i))
                .Fail("nothing solid within " + std::to_string(static_cast<int>(MaxFloorDrop)) +
                      " m below spawn point '" + path + "' (at " + where.str() +
                      "): its car would fall");
        }
    }
}

void SpawnPoints::DescribeFields(platform::FieldList<SpawnPoints>& fields) {
    // Every car is spawned through its controller and has its health bar taken off or kept,
    // without a test.
    fields.Field("carTemplates", &SpawnPoints::carTemplates)
        .Required()
        .Rule([](const nlohmann::json& v, const platform::CheckContext& ctx) {
            platform::CheckTemplateRootHas(v, ctx, IsA<platform::VehicleController>,
                                           "VehicleController");
            // Has to be on the root, because SpawnPlayer asks the car's own object for it.
            platform::CheckTemplateRootHas(v, ctx, IsA<combat::CarHealth>, "CarHealth");
            platform::CheckTemplateRootHas(v, ctx, IsA<platform::Rigidbody>, "Rigidbody");
            platform::CheckTemplateHas(v, ctx, IsA<platform::WheelCollider>, "WheelCollider");
        })
        .Field("spawnPoint", &SpawnPoints::spawnPoint)
        .Required()
        .Field("carsCount", &SpawnPoints::carsCount)
        .Min(1);
}

}  // namespace crumple::match
