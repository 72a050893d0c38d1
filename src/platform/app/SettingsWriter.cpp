// Writing the settings file the options screen changes.
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/app/RegularFileText.h"
#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "platform/core/ReplaceFile.h"

namespace crumple::platform {

namespace {

using Json = nlohmann::ordered_json;

/// 0.6 rather than the 0.60000002 a float holds: the player reads the file too.
double Rounded(float value) {
    return std::round(static_cast<double>(value) * 1000) / 1000;
}

/// The fields these settings know, in the order the README lists them.
Json Fields(const Settings& s) {
    Json keys = Json::object();
    for (int i = 0; i < static_cast<int>(InputAction::Count); ++i) {
        auto action = static_cast<InputAction>(i);
        Json names = Json::array();
        for (Key key : s.keys.KeysFor(action))
            names.push_back(KeyName(key));
        keys[ActionName(action)] = names;
    }
    Json fields{{"resolution", {s.width, s.height}},
                {"fullscreen", s.fullscreen},
                {"vsync", s.vsync},
                {"masterVolume", Rounded(s.masterVolume)},
                {"musicVolume", Rounded(s.musicVolume)},
                {"effectsVolume", Rounded(s.effectsVolume)},
                {"keys", keys},
                {"touchControls", s.touchControls},
                {"touchControlsSize", Rounded(s.touchControlsSize)},
                {"cameraShake", s.cameraShake}};
    // Left out until the player chooses, so that the game keeps choosing for the machine.
    if (!s.graphicsQuality.empty())
        fields["graphicsQuality"] = s.graphicsQuality;
    return fields;
}

/// "settings.json.damaged", or the first of "...damaged-2", "...damaged-3" not taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    std::filesystem::path aside = file;
    aside += ".damaged";
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = file;
        aside += ".damaged-" + std::to_string(n);
    }
    return aside;
}

}  // namespace

bool SaveSettings(const std::filesystem::path& file, const Settings& settings, Log& log) {
    const std::string name = "settings: " + file.string() + ": ";
    auto fail = [&](const std::string& why) {
        log.Warning(name + "cannot be saved (" + why + "); the settings last only this run");
        return false;
    };
    Json content = Json::object();
    RegularFileText read = ReadRegularFileText(file);
    // What cannot be read cannot be kept aside either: it stays as it is.
    if (!read.missing && !read.problem.empty())
        return fail(read.problem);
    if (!read.missing) {
        Json old = Json::parse(read.text, nullptr, false);
        if (old.is_object()) {
            content = std::move(old);
        } else {
            std::filesystem::path aside = AsideName(file);
            std::error_code error;
            std::filesystem::rename(file, aside, error);
            if (error)
                return fail("the damaged file could not be moved aside: " + error.message());
            log.Warning(name + "was not settings; kept as " + aside.string());
        }
    }
    const Json fields = Fields(settings);
    for (const auto& [field, value] : fields.items())
        content[field] = value;

    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return fail(error.message());
    try {
        ReplaceFile(file, content.dump(2) + '\n');
    } catch (const std::runtime_error& e) {
        return fail(e.what());
    }
    return true;
}

}  // namespace crumple::platform
