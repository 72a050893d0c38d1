#pragma once

#include <string>

#include "match/AICarController.h"
#include "match/MatchComponents.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleFixture.h"

namespace crumple::testing {

/// The real car templates on a flat floor, thrown by the test rather than driven.
class CarFixture : public VehicleFixture {
protected:
    CarFixture() { match::RegisterGameComponents(app.app.Registry()); }

    platform::SceneObject& Spawn(const std::string& model, platform::Vec3 at,
                                 platform::Quat rotation = platform::Quat::Identity(),
                                 bool player = false) {
        std::string name = "templates/cars/" + model;
        platform::TemplateRef t{name, app.app.Assets().LoadTemplate(name)};
        auto& car =
            platform::VehicleController::Spawn(Scene(), t, at, rotation, player, true, true);
        car.externalController = true;  // nobody drives: the test throws the cars
        if (auto* driver = car.Object().GetComponent<match::AICarController>())
            car.Object().RemoveComponent(*driver);
        return car.Object();
    }
    static platform::SceneObject& Node(platform::SceneObject& car, const std::string& path) {
        return car.GetTransform().Find(path)->Object();
    }
};

}  // namespace crumple::testing
