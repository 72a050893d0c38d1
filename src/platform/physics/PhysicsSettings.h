#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Vec3.h"

namespace crumple::platform {

class AssetLibrary;

/// The layer names and the collision matrix of settings/physics.json:
/// {"gravity": [0, -9.81, 0],
///  "layers": {"0": "Default", "8": "Car", ...},
///  "ignoredPairs": [["Car", "Pickup"], [11, "*"], ...],
///  "collidingPairs": [["Detector", "Pickup"], ...]}
/// Every pair collides unless ignored; "*" stands for every layer; colliding pairs are applied
/// after the ignored ones, so that a layer can meet only a few others. Pairs name layers by
/// number or by name, and only layers listed under "layers".
class PhysicsSettings {
public:
    static constexpr int LayerCount = 32;

    /// Every layer collides with every other; only layer 0, "Default", has a name.
    PhysicsSettings();

    /// Reads settings/physics.json of the assets; the defaults when the file does not exist.
    /// Throws DataError naming the file and the JSON path for bad content.
    static PhysicsSettings Load(const AssetLibrary& assets);
    /// Reads parsed settings; `file` names them in errors.
    static PhysicsSettings FromJson(const nlohmann::json& json, const std::string& file);

    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    /// The layers that `layer` collides with, as a bit mask.
    std::uint32_t CollisionMask(int layer) const;
    /// The layer's name; empty for an unnamed layer.
    std::string LayerName(int layer) const;
    void SetLayerName(int layer, std::string name);
    /// The layer with this name, or -1.
    int LayerNamed(std::string_view name) const;

    Vec3 gravity = {0, -9.81f, 0};  ///< (m/s²)

private:
    std::array<std::string, LayerCount> names_;
    std::array<std::uint32_t, LayerCount> masks_;
};

}  // namespace crumple::platform
