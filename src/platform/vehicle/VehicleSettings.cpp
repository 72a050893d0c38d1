/*
 * Turns the optional vehicle settings file into a VehicleSettings value. Load chooses between the
 * defaults and the file's contents, FromJson checks the document key by key, and ReadInputKind
 * maps the device name. A wrong type, name or key ends in a DataError, so the caller gets no
 * half-read settings.
 */
#include "platform/vehicle/VehicleSettings.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/scene/AssetLibrary.h"
#include "platform/scene/DataError.h"

namespace crumple::platform {

namespace {

constexpr const char* SettingsName = "vehicle";

PlayerInputKind ReadInputKind(const nlohmann::json& v, const std::string& file) {
    // Checked first because get<std::string>() on a number would throw the JSON library's own
    // exception instead of a DataError.
    if (!v.is_string())
        throw DataError(file, "/playerInput", "expected \"keyboard\" or \"autopilot\"");
    std::string name = v.get<std::string>();
    if (name == "keyboard")
        return PlayerInputKind::Keyboard;
    if (name == "autopilot")
        return PlayerInputKind::Autopilot;
    throw DataError(file, "/playerInput",
                    "unknown input device '" + name + "' (expected keyboard or autopilot)");
}

}  // namespace

VehicleSettings VehicleSettings::FromJson(const nlohmann::json& document, const std::string& file) {
    if (!document.is_object())
        throw DataError(file, "", "expected an object of vehicle settings");
    // Starts from the defaults, so an absent key keeps its value: {"playerInput": "autopilot"}
    // leaves automaticReset true.
    VehicleSettings settings;
    for (const auto& [key, value] : document.items()) {
        if (key == "automaticReset") {
            if (!value.is_boolean())
                throw DataError(file, "/automaticReset", "expected true or false");
            settings.automaticReset = value.get<bool>();
        } else if (key == "playerInput") {
            settings.playerInput = ReadInputKind(value, file);
        } else {
            // A misspelt key such as "automaticreset" stops the load here instead of being
            // silently ignored.
            throw DataError(file, "/" + key, "unknown vehicle setting");
        }
    }
    return settings;
}

VehicleSettings VehicleSettings::Load(const AssetLibrary& assets) {
    auto file = assets.Root() / "settings" / (std::string(SettingsName) + ".json");
    // Asset folders made for tests of other modules carry no vehicle settings.
    if (!std::filesystem::exists(file))
        return {};
    return FromJson(assets.LoadSettings(SettingsName), file.string());
}

}  // namespace crumple::platform
