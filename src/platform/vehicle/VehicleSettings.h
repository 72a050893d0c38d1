#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace crumple::platform {

class AssetLibrary;

/// Which device drives the player's car when a scene starts.
enum class PlayerInputKind { Keyboard, Autopilot };

/// The vehicle package's settings, from settings/vehicle.json:
/// {"automaticReset": true, "playerInput": "keyboard" | "autopilot"}; both keys are optional.
struct VehicleSettings {
    bool automaticReset = true;  ///< overturned cars are set back on their wheels
    PlayerInputKind playerInput = PlayerInputKind::Keyboard;

    /// Reads a settings document; throws DataError naming `file` and the JSON path.
    static VehicleSettings FromJson(const nlohmann::json& document, const std::string& file);
    /// settings/vehicle.json of the assets folder, or the defaults when there is no such file.
    static VehicleSettings Load(const AssetLibrary& assets);
};

}  // namespace crumple::platform
