/*
 * Turns a JSON object into range-checked build settings. FromJson starts from the default values
 * and SettingsReader overwrites them key by key, so an absent key keeps its default. Plain numbers
 * are driven by the NumberFields table, layers have their own reader, and the rule that ties two
 * fields together runs last. A bad value throws DataError, so callers never receive half-read
 * settings.
 */
#include "platform/nav/NavMeshBuildSettings.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/scene/AssetLibrary.h"
#include "platform/scene/DataError.h"
#include "platform/scene/JsonNumber.h"

namespace crumple::platform {

namespace {

/// The allowed range of one number, and where it lives in the settings.
struct NumberField {
    // Serves both as the JSON key to match and as the path named in errors.
    const char* key;
    // A pointer to member lets the single ReadNumber store into whichever field the table row
    // names.
    float NavMeshBuildSettings::*member;
    float min;
    float max;
    // When set, the minimum itself is refused: an agentHeight of 0 fails while 0.01 passes. The
    // maximum is allowed in either case.
    bool minExclusive;
};

constexpr float Huge = 1e6f;

/// The closest height samples of the detail mesh, in cells.
constexpr float MinDetailSampleCells = 0.9f;

// Recast needs positive voxel sizes and a slope below 90 degrees; the other limits keep the
// voxel counts it derives from them inside its 8- and 16-bit fields.
constexpr NumberField NumberFields[] = {
    {"cellSize", &NavMeshBuildSettings::cellSize, 0.01f, 10.0f, false},
    {"cellHeight", &NavMeshBuildSettings::cellHeight, 0.01f, 10.0f, false},
    {"agentRadius", &NavMeshBuildSettings::agentRadius, 0.0f, 50.0f, false},
    {"agentHeight", &NavMeshBuildSettings::agentHeight, 0.0f, 100.0f, true},
    {"agentMaxClimb", &NavMeshBuildSettings::agentMaxClimb, 0.0f, 100.0f, false},
    {"agentMaxSlope", &NavMeshBuildSettings::agentMaxSlope, 0.0f, 89.9f, false},
    {"minRegionArea", &NavMeshBuildSettings::minRegionArea, 0.0f, Huge, false},
    {"mergeRegionArea", &NavMeshBuildSettings::mergeRegionArea, 0.0f, Huge, false},
    {"edgeMaxLength", &NavMeshBuildSettings::edgeMaxLength, 0.0f, Huge, false},
    {"edgeMaxError", &NavMeshBuildSettings::edgeMaxError, 0.0f, 100.0f, false},
    {"detailSampleDistance", &NavMeshBuildSettings::detailSampleDistance, 0.0f, Huge, false},
    {"detailSampleMaxError", &NavMeshBuildSettings::detailSampleMaxError, 0.0f, 100.0f, false},
};

// Stream formatting drops trailing zeros, so a limit appears in messages as 0.01, where
// std::to_string would give 0.010000.
std::string Format(float number) {
    std::ostringstream text;
    text << number;
    return text.str();
}

// Writes straight into the caller's settings through a reference, so that object must outlive the
// reader and must already hold the defaults.
class SettingsReader {
public:
    SettingsReader(NavMeshBuildSettings& out, std::string file)
        : out_(out), file_(std::move(file)) {}

    // An unknown key is an error, because a misspelled one would otherwise leave the default in
    // force unnoticed.
    void Read(const nlohmann::json& json) {
        if (!json.is_object())
            Fail("", "expected an object of navigation settings");
        for (const auto& [key, value] : json.items()) {
            if (key == "walkableLayers")
                ReadLayers(value);
            else if (const NumberField* field = FindField(key))
                ReadNumber(*field, value);
            else
                Fail("/" + key, "unknown setting");
        }
        // Has to wait until the loop is done: it compares two fields that may come in either
        // order, or from the defaults.
        CheckDetailSampling(json);
    }

private:
    [[noreturn]] void Fail(const std::string& path, const std::string& reason) const {
        throw DataError(file_, path, reason);
    }

    static const NumberField* FindField(const std::string& key) {
        for (const NumberField& field : NumberFields) {
            if (key == field.key)
                return &field;
        }
        return nullptr;
    }

    void ReadNumber(const NumberField& field, const nlohmann::json& value) {
        std::string path = std::string("/") + field.key;
        if (!value.is_number())
            Fail(path, "expected a number");
        // Narrowed to float before the comparison, so a limit written out in the file, such as
        // 0.01, rounds to the same value as the table's and is accepted.
        auto number = value.get<float>();
        bool tooSmall = field.minExclusive ? number <= field.min : number < field.min;
        if (tooSmall || number > field.max) {
            Fail(path, "expected a number " + std::string(field.minExclusive ? "above " : "from ") +
                           Format(field.min) + " to " + Format(field.max));
        }
        out_.*field.member = number;
    }

    /// Recast reads past its buffers when the detail mesh is built without height samples, which
    /// it does for a spacing under 0.9 cells; so the samples cannot be turned off.
    void CheckDetailSampling(const nlohmann::json& json) const {
        // With the default cellSize of 0.4 the least spacing is 0.36 m, which the default of 2 m
        // meets.
        float least = MinDetailSampleCells * out_.cellSize;
        if (out_.detailSampleDistance >= least)
            return;
        // Blames a key the file really contains. A file with only a cellSize of 3 needs 2.7 m but
        // keeps the default 2 m, so the error points at /cellSize; the defaults alone pass.
        Fail(json.contains("detailSampleDistance") ? "/detailSampleDistance" : "/cellSize",
             "detailSampleDistance must be at least 0.9 cells (" + Format(least) +
                 " m with a cellSize of " + Format(out_.cellSize) + ")");
    }

    void ReadLayers(const nlohmann::json& value) {
        if (!value.is_array())
            Fail("/walkableLayers", "expected an array of layer numbers, 0 to 31");
        // The list replaces the default of every layer instead of adding to it, so an empty array
        // selects no layer.
        out_.walkableLayers.bits = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::optional<long long> layer = WholeNumber(value[i]);
            // The range check must come before the shift below, since shifting a 32-bit value by
            // 32 or more is undefined.
            if (!layer || *layer < 0 || *layer > 31)
                Fail("/walkableLayers/" + std::to_string(i), "expected a layer number, 0 to 31");
            // [0, 1] gives bits 1 | 2 = 3, and a repeated layer changes nothing. The unsigned 1u
            // keeps layer 31 clear of a sign bit.
            out_.walkableLayers.bits |= 1u << static_cast<unsigned>(*layer);
        }
    }

    NavMeshBuildSettings& out_;
    std::string file_;
};

}  // namespace

NavMeshBuildSettings NavMeshBuildSettings::Load(const AssetLibrary& assets) {
    std::filesystem::path file = assets.Root() / "settings" / "navigation.json";
    // Checked before loading, so that a missing file means defaults while a file that exists must
    // pass the checks.
    if (!std::filesystem::exists(file))
        return NavMeshBuildSettings();
    return FromJson(assets.LoadSettings("navigation"), file.string());
}

NavMeshBuildSettings NavMeshBuildSettings::FromJson(const nlohmann::json& json,
                                                    const std::string& file) {
    NavMeshBuildSettings settings;
    SettingsReader(settings, file).Read(json);
    return settings;
}

}  // namespace crumple::platform
