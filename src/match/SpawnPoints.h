#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {
class VehicleController;
}

namespace crumple::match {

/// Creates the cars of a match when the arena starts: the player's saved choice first, then
/// opponents of different models, each at a random free spawn point, and enters them on the
/// roster.
class SpawnPoints : public platform::Component {
public:
    std::vector<platform::TemplateRef> carTemplates;  ///< in the garage's order of cars
    std::vector<platform::Ref<platform::Transform>> spawnPoint;
    int carsCount = 1;  ///< cars in the match, the player's included
    std::vector<platform::Ref<platform::Transform>> spawnPointList;
    std::vector<platform::TemplateRef> carTemplateList;

    /// The most cars the arena holds: one per spawn point, and a model of its own for each
    /// opponent (the player's car may share one).
    int MaxCars() const;
    /// Why the player cannot be given car model `car` (its place among `carTemplates`), or
    /// nothing when the arena has it.
    std::string CarChoiceProblem(int car) const;

    void OnStart() override;

    /// Marks the car as the player's or an opponent in its pickup manager; the player's car also
    /// becomes the target of the HUD's use buttons.
    static void SetCarPickUp(platform::VehicleController& car, bool isPlayer);

    static void DescribeFields(platform::FieldList<SpawnPoints>& fields);
    /// Refuses an arena without spawn points or car templates, and a number of cars its spawn
    /// points and models cannot hold.
    static void CheckData(const nlohmann::json& fields, const platform::CheckContext& ctx);
    /// Refuses an arena no match can be played in: without a GameController, or with a spawn
    /// point that has no static collider within MaxFloorDrop below it.
    static void CheckScene(const nlohmann::json& fields, const platform::CheckContext& ctx);

    static constexpr float MaxFloorDrop = 10;  ///< (m) below a spawn point, to the floor

private:
    /// Warns of what a car template lacks that a match can do without, poorer.
    void WarnOfMissingParts() const;
    void SpawnPlayer();
    void SpawnOpponent();
};

}  // namespace crumple::match
