/*
 * Reads the physics settings from JSON and answers which layers collide and what they are called.
 * Load returns the defaults when there is no file; otherwise the JSON goes to FromJson, where a
 * SettingsReader overwrites a default object and throws DataError at the first bad value. Layer
 * names are read before the pairs, because pairs are resolved against them. The collision matrix
 * is one 32-bit mask per layer, kept symmetric by SetLayersCollide.
 */
#include "platform/physics/PhysicsSettings.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/scene/AssetLibrary.h"
#include "platform/scene/DataError.h"
#include "platform/scene/JsonNumber.h"

namespace crumple::platform {

namespace {

constexpr std::uint32_t AllLayers = 0xffffffffu;

/// The strongest pull along any axis (m/s²): beyond it a car falls through the floor in one
/// step and on for ever, far past anything the arena or the camera can show.
constexpr double MaxGravity = 1000;

/// Reads the settings with the file name and the JSON path at hand for errors.
class SettingsReader {
public:
    SettingsReader(PhysicsSettings& out, std::string file) : out_(out), file_(std::move(file)) {}

    void Read(const nlohmann::json& json) {
        if (!json.is_object())
            Fail("", "expected an object");
        // Gravity depends on nothing else and is read on the spot. The other keys are only
        // recognised here and read below in a fixed order, whatever order the object gives them
        // in.
        for (const auto& [key, value] : json.items()) {
            if (key == "gravity")
                ReadGravity(value);
            else if (key != "layers" && key != "ignoredPairs" && key != "collidingPairs")
                Fail("/" + key, "unknown setting");
        }
        if (json.contains("layers"))
            ReadLayers(json["layers"]);
        if (json.contains("ignoredPairs"))
            ReadPairs(json["ignoredPairs"], "/ignoredPairs", false);
        if (json.contains("collidingPairs"))
            ReadPairs(json["collidingPairs"], "/collidingPairs", true);
    }

private:
    [[noreturn]] void Fail(const std::string& path, const std::string& reason) const {
        throw DataError(file_, path, reason);
    }

    void ReadGravity(const nlohmann::json& v) {
        if (!v.is_array() || v.size() != 3 || !IsFloatNumber(v[0]) || !IsFloatNumber(v[1]) ||
            !IsFloatNumber(v[2]))
            Fail("/gravity", "expected three numbers, [x, y, z]");
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // Each axis is tested by itself, not the length of the vector: [1000, 1000, 0] passes.
            if (std::abs(v[axis].get<double>()) > MaxGravity)
                Fail("/gravity/" + std::to_string(axis),
                     "expected from -1000 to 1000 m/s² (a hundred times the earth's)");
        }
        out_.gravity = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    void ReadLayers(const nlohmann::json& layers) {
        if (!layers.is_object())
            Fail("/layers", "expected an object of layer numbers to names");
        // The file's list replaces the default names.
        for (int i = 0; i < PhysicsSettings::LayerCount; ++i)
            out_.SetLayerName(i, "");
        for (const auto& [key, value] : layers.items()) {
            std::string path = "/layers/" + key;
            int layer = ParseLayerNumber(key);
            if (layer < 0)
                Fail(path, "a layer number is 0 to 31");
            if (!value.is_string() || value.get<std::string>().empty())
                Fail(path, "expected a layer name");
            std::string name = value.get<std::string>();
            if (name == "*")
                Fail(path, "'*' stands for every layer and cannot be a name");
            // The default names were cleared above, so a match can only come from this same list:
            // {"3": "Car", "8": "Car"} fails at /layers/8.
            if (int existing = out_.LayerNamed(name); existing >= 0)
                Fail(path, "the name '" + name + "' is already layer " + std::to_string(existing));
            out_.SetLayerName(layer, name);
        }
    }

    // Takes one or two decimal digits, or returns -1: "8" and "08" give 8, while "32", "+8" and
    // "100" are refused. The length limit keeps n at 99 or less, so it cannot overflow.
    static int ParseLayerNumber(const std::string& text) {
        if (text.empty() || text.size() > 2)
            return -1;
        int n = 0;
        for (char c : text) {
            if (c < '0' || c > '9')
                return -1;
            n = n * 10 + (c - '0');
        }
        return n < PhysicsSettings::LayerCount ? n : -1;
    }

    void ReadPairs(const nlohmann::json& pairs, const std::string& path, bool collide) {
        if (!pairs.is_array())
            Fail(path, "expected an array of layer pairs");
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            std::string at = path + "/" + std::to_string(i);
            const auto& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2)
                Fail(at, "expected a pair of layers, [a, b]");
            std::uint32_t a = LayersOf(pair[0], at + "/0");
            std::uint32_t b = LayersOf(pair[1], at + "/1");
            // Sets every layer of a against every layer of b: a single layer with "*" changes 32
            // pairs, unnamed layers included. A later pair overrides an earlier one for the layers
            // they share.
            for (int x = 0; x < PhysicsSettings::LayerCount; ++x) {
                for (int y = 0; y < PhysicsSettings::LayerCount; ++y) {
                    if ((a >> x & 1u) && (b >> y & 1u))
                        out_.SetLayersCollide(x, y, collide);
                }
            }
        }
    }

    /// A layer named by number, by name, or "*" for all; only named layers may be used.
    std::uint32_t LayersOf(const nlohmann::json& v, const std::string& path) const {
        int layer = -1;
        if (v.is_string() && v.get<std::string>() == "*")
            return AllLayers;
        if (v.is_number_integer()) {
            std::optional<long long> n = WholeNumber(v);
            if (!n || *n < 0 || *n >= PhysicsSettings::LayerCount)
                Fail(path, "a layer number is 0 to 31");
            layer = static_cast<int>(*n);
            // Without a "layers" object only layer 0 has a name, so it is the only number
            // accepted.
            if (out_.LayerName(layer).empty())
                Fail(path, "unknown layer " + std::to_string(layer) + " (not under /layers)");
        } else if (v.is_string()) {
            layer = out_.LayerNamed(v.get<std::string>());
            if (layer < 0)
                Fail(path, "unknown layer '" + v.get<std::string>() + "'");
        } else {
            Fail(path, "expected a layer number or name");
        }
        // Each branch that gets here has left 0 to 31 in layer, since Fail does not return; layer
        // 8 gives 0x100.
        return 1u << static_cast<unsigned>(layer);
    }

    // Filled in place, so after a throw it holds whatever was read until then. FromJson passes a
    // local object, which a throw discards.
    PhysicsSettings& out_;
    std::string file_;
};

}  // namespace

PhysicsSettings::PhysicsSettings() {
    // Each layer's own bit is set too: objects on one layer collide with each other until a pair
    // such as ["Car", "Car"] is ignored.
    masks_.fill(AllLayers);
    names_[0] = "Default";
}

PhysicsSettings PhysicsSettings::Load(const AssetLibrary& assets) {
    std::filesystem::path file = assets.Root() / "settings" / "physics.json";
    if (!std::filesystem::exists(file))
        return PhysicsSettings();
    // The path built above serves only the existence test and the error messages; the library
    // finds the file by its short name.
    return FromJson(assets.LoadSettings("physics"), file.string());
}

PhysicsSettings PhysicsSettings::FromJson(const nlohmann::json& json, const std::string& file) {
    PhysicsSettings settings;
    SettingsReader(settings, file).Read(json);
    return settings;
}

bool PhysicsSettings::LayersCollide(int a, int b) const {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount)
        return false;
    return (masks_[static_cast<std::size_t>(a)] >> static_cast<unsigned>(b)) & 1u;
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount)
        return;
    // A pair is stored twice, so that CollisionMask can return one mask without looking at the
    // others. For layers 8 and 11 that is bit 11 of masks_[8] and bit 8 of masks_[11]; writing
    // only one would make the answer depend on the order of the arguments.
    auto ua = static_cast<std::size_t>(a);
    auto ub = static_cast<std::size_t>(b);
    if (collide) {
        masks_[ua] |= 1u << ub;
        masks_[ub] |= 1u << ua;
    } else {
        masks_[ua] &= ~(1u << ub);
        masks_[ub] &= ~(1u << ua);
    }
}

std::uint32_t PhysicsSettings::CollisionMask(int layer) const {
    if (layer < 0 || layer >= LayerCount)
        return 0;
    return masks_[static_cast<std::size_t>(layer)];
}

std::string PhysicsSettings::LayerName(int layer) const {
    if (layer < 0 || layer >= LayerCount)
        return "";
    return names_[static_cast<std::size_t>(layer)];
}

// An empty name makes the layer unnamed, which is how ReadLayers clears the defaults. Numbers out
// of range are ignored, and a name already in use is accepted here; only ReadLayers refuses
// duplicates.
void PhysicsSettings::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < LayerCount)
        names_[static_cast<std::size_t>(layer)] = std::move(name);
}

// The lowest layer number wins when several layers share the name.
int PhysicsSettings::LayerNamed(std::string_view name) const {
    for (int i = 0; i < LayerCount; ++i) {
        if (names_[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

}  // namespace crumple::platform
