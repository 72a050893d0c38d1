/*
 * Builds the settings of the simulated ad networks from a JSON file and changes them from override
 * text. Load leads to FromJson and a Reader, which starts from the defaults and overwrites just
 * the keys it finds, throwing DataError with the path of the first bad one. Override splits its
 * text into network, setting and value and lets SetFromText edit a copy, throwing
 * std::invalid_argument instead. Both routes share the name lookups and the bounds on seconds.
 */
#include "platform/ads/AdSettings.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/AssetLibrary.h"
#include "platform/scene/DataError.h"

namespace crumple::platform {

namespace {

/// Longest fill delay or video a file may ask for (s): an hour is already far beyond any use.
constexpr double MaxSeconds = 3600;

// Indexed by the numeric value of AdResult in both directions, so the order must follow the enum:
// index 1 is "skipped" and AdResult::Skipped.
constexpr const char* ResultNames[] = {"finished", "skipped", "failed"};

// The match is exact, case included, and `out` is written only on success.
bool ResultFromName(std::string_view name, AdResult& out) {
    for (std::size_t i = 0; i < std::size(ResultNames); ++i) {
        if (name == ResultNames[i]) {
            out = static_cast<AdResult>(i);
            return true;
        }
    }
    return false;
}

bool NetworkFromName(std::string_view name, AdNetworkId& out) {
    for (AdNetworkId id : AllAdNetworks) {
        if (name == AdNetworkName(id)) {
            out = id;
            return true;
        }
    }
    return false;
}

/// Why `seconds` cannot be a fill delay or a video length; empty when it can.
std::string SecondsProblem(double seconds) {
    // NaN would slip through both range comparisons, so the finite test is needed. Both ends count
    // as valid: 0 and 3600 pass.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > MaxSeconds)
        return "expected seconds from 0 to " + std::to_string(static_cast<int>(MaxSeconds));
    return {};
}

class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Paths grow on the way down, so a bad delay is reported at a place like
    // "/ZoneNetwork/fillDelay".
    AdSettings Read(const nlohmann::json& json) {
        AdSettings settings;
        if (!json.is_object())
            Fail("", "expected an object of networks (VideoNetwork, ZoneNetwork, CacheNetwork)");
        for (const auto& [name, value] : json.items()) {
            AdNetworkId id{};
            if (!NetworkFromName(name, id))
                Fail("/" + name,
                     "unknown network; expected VideoNetwork, ZoneNetwork or CacheNetwork");
            ReadNetwork(value, "/" + name, settings.Of(id), id);
        }
        return settings;
    }

private:
    [[noreturn]] void Fail(const std::string& path, const std::string& reason) const {
        throw DataError(file_, path, reason);
    }

    void ReadNetwork(const nlohmann::json& json, const std::string& path, AdNetworkSettings& out,
                     AdNetworkId id) const {
        if (!json.is_object())
            Fail(path, "expected an object of settings");
        for (const auto& [key, value] : json.items()) {
            std::string at = path + "/" + key;
            if (key == "ready") {
                if (!value.is_boolean())
                    Fail(at, "expected true or false");
                out.ready = value.get<bool>();
            } else if (key == "fillDelay" || key == "videoLength") {
                if (!value.is_number())
                    Fail(at, "expected a number of seconds");
                // Integers convert too, so 5 and 0.5 are both accepted.
                double seconds = value.get<double>();
                if (std::string problem = SecondsProblem(seconds); !problem.empty())
                    Fail(at, problem);
                (key == "fillDelay" ? out.fillDelay : out.videoLength) = seconds;
            } else if (key == "result") {
                // The type test must come first: asking a non-string for its text would throw the
                // JSON library's own error, without the file and path that DataError carries.
                if (!value.is_string() || !ResultFromName(value.get<std::string>(), out.result))
                    Fail(at, "expected \"finished\", \"skipped\" or \"failed\"");
            } else if (key == "rewardedZones" && id == AdNetworkId::ZoneNetwork) {
                ReadZones(value, at, out.rewardedZones);
            } else {
                // A "rewardedZones" key under any network but the zone network also ends here.
                Fail(at, "unknown setting");
            }
        }
    }

    void ReadZones(const nlohmann::json& value, const std::string& at,
                   std::optional<std::vector<std::string>>& zones) const {
        if (!value.is_array())
            Fail(at, "expected an array of zone ids");
        // The list exists from here on even if the array is empty. An empty array therefore means
        // no zone is rewarded, while a missing key means every zone is.
        std::vector<std::string>& out = zones.emplace();
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_string() || value[i].get<std::string>().empty())
                Fail(at + "/" + std::to_string(i), "expected a zone id (a text)");
            out.push_back(value[i].get<std::string>());
        }
    }

    std::string file_;
};

/// Sets one setting of one network from override text; throws std::invalid_argument.
void SetFromText(AdNetworkSettings& s, std::string_view setting, std::string_view value) {
    // Called only by the branches that need a number, so text values such as "failed" never reach
    // the parser.
    auto seconds = [&]() {
        std::string text(value);
        std::size_t used = 0;
        double v = 0;
        try {
            // stod stops at the first character it cannot use and reports how many it read: "3s"
            // gives 1 of 2, which the length check below refuses.
            v = std::stod(text, &used);
        } catch (const std::logic_error&) {
            // Covers both exceptions of stod, no number at all and a number out of range, since
            // both derive from logic_error.
            used = 0;
        }
        // The "x" is never shown; it only marks the text as bad, because the message below is the
        // same for every cause.
        std::string problem = used == text.size() && used > 0 ? SecondsProblem(v) : "x";
        if (!problem.empty())
            throw std::invalid_argument(std::string(setting) +
                                        " takes seconds from 0 to 3600, not '" + text + "'");
        return v;
    };
    // Without a setting name the value itself tells what changes: "unready" clears `ready`, while
    // "failed" sets `result` and leaves `ready` alone.
    if (setting.empty()) {
        if (value == "ready" || value == "unready") {
            s.ready = value == "ready";
        } else if (!ResultFromName(value, s.result)) {
            throw std::invalid_argument(
                "expected finished, skipped, failed, ready or unready, not '" + std::string(value) +
                "'");
        }
    } else if (setting == "ready") {
        if (value != "true" && value != "false")
            throw std::invalid_argument("ready takes true or false, not '" + std::string(value) +
                                        "'");
        s.ready = value == "true";
    } else if (setting == "result") {
        if (!ResultFromName(value, s.result))
            throw std::invalid_argument("result takes finished, skipped or failed, not '" +
                                        std::string(value) + "'");
    } else if (setting == "fillDelay") {
        s.fillDelay = seconds();
    } else if (setting == "videoLength") {
        s.videoLength = seconds();
    } else {
        throw std::invalid_argument("unknown setting '" + std::string(setting) +
                                    "'; expected ready, result, fillDelay or videoLength");
    }
}

}  // namespace

const char* AdResultName(AdResult result) {
    // The index is not checked, so `result` must be one of the enum's values.
    return ResultNames[static_cast<std::size_t>(result)];
}

const char* AdNetworkName(AdNetworkId network) {
    switch (network) {
        case AdNetworkId::VideoNetwork:
            return "VideoNetwork";
        case AdNetworkId::ZoneNetwork:
            return "ZoneNetwork";
        case AdNetworkId::CacheNetwork:
            return "CacheNetwork";
    }
    // Reached only by a value outside the enum.
    return "?";
}

AdSettings AdSettings::Load(const AssetLibrary& assets) {
    std::filesystem::path file = assets.Root() / "settings" / (std::string(FileName) + ".json");
    // Having no file is a normal case, so it is settled before LoadSettings is asked for it.
    if (!std::filesystem::exists(file))
        return AdSettings();
    return FromJson(assets.LoadSettings(FileName), file.string());
}

AdSettings AdSettings::FromJson(const nlohmann::json& json, const std::string& file) {
    return Reader(file).Read(json);
}

AdSettings AdSettings::AllAlike(const AdNetworkSettings& settings) {
    AdSettings all;
    for (AdNetworkId id : AllAdNetworks)
        all.Of(id) = settings;
    return all;
}

void AdSettings::Override(std::string_view text) {
    auto equals = text.find('=');
    // Refuses text with no "=", with nothing before it, or with nothing after it.
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == text.size())
        throw std::invalid_argument("'" + std::string(text) +
                                    "' is not NETWORK=VALUE or NETWORK.SETTING=VALUE");
    std::string_view target = text.substr(0, equals);
    std::string_view value = text.substr(equals + 1);
    std::string_view setting;
    // The dot is sought only in the part before "=", so decimals survive:
    // "CacheNetwork.fillDelay=0.5" gives CacheNetwork, fillDelay and 0.5.
    if (auto dot = target.find('.'); dot != std::string_view::npos) {
        setting = target.substr(dot + 1);
        target = target.substr(0, dot);
    }
    AdNetworkId id{};
    bool all = target == "all";
    // For "all" the lookup is skipped and `id` keeps its initial value, which the loop below then
    // ignores.
    if (!all && !NetworkFromName(target, id))
        throw std::invalid_argument("unknown network '" + std::string(target) +
                                    "'; expected VideoNetwork, ZoneNetwork, CacheNetwork or all");
    // Every network takes the change, or none does.
    std::array<AdNetworkSettings, 3> changed = networks_;
    for (AdNetworkId each : AllAdNetworks) {
        if (all || each == id)
            SetFromText(changed[static_cast<std::size_t>(each)], setting, value);
    }
    networks_ = changed;
}

}  // namespace crumple::platform
