#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/app/PlatformComponents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "support/TestApp.h"

namespace crumple::testing {

/// A flat floor built in code and the test car template of the repository's assets.
class VehicleFixture : public ::testing::Test {
protected:
    static constexpr const char* CarTemplate = "templates/test/TestCar";

    VehicleFixture() {
        app.app.LoadEmptyScene("VehicleTest");
        MakeFloor();
    }

    platform::Scene& Scene() { return app.Scene(); }
    platform::VehicleRegistry& Registry() { return *platform::VehicleRegistry::Of(Scene()); }

    platform::TemplateRef Template() {
        return {CarTemplate, app.app.Assets().LoadTemplate(CarTemplate)};
    }

    /// A car in play with its engine running; driven by the test unless `player`.
    platform::VehicleController& Car(platform::Vec3 position = {0, 0.5f, 0},
                                     platform::Quat rotation = platform::Quat::Identity(),
                                     bool player = false) {
        auto& car = platform::VehicleController::Spawn(Scene(), Template(), position, rotation,
                                                       player, true, true);
        car.externalController = !player;
        return car;
    }

    /// Runs frames until the car rests on its wheels.
    void Settle(double seconds = 1.0) { app.RunFor(seconds); }

    void MakeFloor() {
        auto& floor = Scene().CreateObject("Floor");
        // Shaped while inactive, so that the body is built with its final size.
        floor.SetActive(false);
        floor.GetTransform().localPosition = {0, -1, 0};
        floor.AddComponent<platform::BoxCollider>().size = {400, 2, 400};
        floor.SetActive(true);
    }

    TestApp app;
};

}  // namespace crumple::testing
