#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/input/InputDevice.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSystem.h"
#include "platform/vehicle/VehicleSettings.h"

namespace crumple::platform {

class Scene;
class VehicleController;

/// The vehicle package's per-scene state: its settings, the player's car (which the follow
/// camera targets), the device that drives it and the AI drivers that announced themselves.
class VehicleRegistry : public SceneSystem {
public:
    /// Reads settings/vehicle.json through the scene's assets (DataError when it is broken) and
    /// makes the player input device it names.
    explicit VehicleRegistry(Scene& scene);
    ~VehicleRegistry() override;

    /// The scene's registry, or null when the scene has none.
    static VehicleRegistry* Of(Scene& scene);

    const VehicleSettings& Settings() const { return settings_; }
    /// Changes the settings for this scene only (tools and tests).
    void SetSettings(const VehicleSettings& settings) { settings_ = settings; }

    /// The player's car, or null when there is none or it was destroyed.
    VehicleController* PlayerVehicle() const { return player_.Get(); }
    void SetPlayerVehicle(VehicleController* car);

    /// The device that the player's controls come from; never null.
    InputDevice& PlayerInput() const { return *input_; }
    /// Replaces the player's device (e.g. when a gamepad connects); returns the new one.
    InputDevice& SetPlayerInput(std::unique_ptr<InputDevice> device);
    /// Puts `wrap(the current device)` in its place, so that a recorder sees every control the
    /// player's car is given.
    void WrapPlayerInput(
        const std::function<std::unique_ptr<InputDevice>(std::unique_ptr<InputDevice>)>& wrap);

    /// A place the autopilot drives to instead of ramming the nearest car (a repair lying in
    /// the arena, say); game code sets it each frame it wants the detour and clears it after.
    std::optional<Vec3> AutopilotErrand() const { return errand_; }
    void SetAutopilotErrand(std::optional<Vec3> place) { errand_ = place; }

    /// An AI driver tells the package it drives (when it is enabled); repeats are ignored.
    void AnnounceAIDriver(Component& driver);
    /// An AI driver leaves (when it is destroyed).
    void WithdrawAIDriver(Component& driver);
    /// The announced drivers that still exist, in order of announcement.
    std::vector<Component*> AIDrivers() const;

private:
    VehicleSettings settings_;
    Ref<VehicleController> player_;
    std::unique_ptr<InputDevice> input_;
    std::vector<Ref<Component>> aiDrivers_;
    std::optional<Vec3> errand_;
};

}  // namespace crumple::platform
