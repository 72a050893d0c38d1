#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace crumple::platform {

class AssetLibrary;

/// How a shown video ends when nobody closes it.
enum class AdResult { Finished, Skipped, Failed };

const char* AdResultName(AdResult result);

/// The three simulated networks, in the order the game numbers them.
enum class AdNetworkId { VideoNetwork = 0, ZoneNetwork = 1, CacheNetwork = 2 };

constexpr std::array<AdNetworkId, 3> AllAdNetworks = {
    AdNetworkId::VideoNetwork, AdNetworkId::ZoneNetwork, AdNetworkId::CacheNetwork};

const char* AdNetworkName(AdNetworkId network);

/// What one simulated network does.
struct AdNetworkSettings {
    bool ready = true;       ///< false: it never has a video to show
    double fillDelay = 1;    ///< s of real time from a request (or a show's end) to a video
    double videoLength = 5;  ///< s of real time a video plays
    AdResult result = AdResult::Finished;
    /// Zones whose videos grant a reward (the zone network's own account settings); without a
    /// list, every zone does.
    std::optional<std::vector<std::string>> rewardedZones;
};

/// The simulated networks as settings/ads.json describes them:
/// {"VideoNetwork": {"ready": true, "fillDelay": 0.5, "videoLength": 5, "result": "finished"},
///  "ZoneNetwork": {..., "rewardedZones": ["zone-rewarded"]}, "CacheNetwork": {...}}
/// Every key is optional; a missing network or key keeps its default.
class AdSettings {
public:
    static constexpr const char* FileName = "ads";

    /// Reads settings/ads.json of the assets; the defaults when the file does not exist.
    /// Throws DataError naming the file, the JSON path and the reason for bad content.
    static AdSettings Load(const AssetLibrary& assets);
    static AdSettings FromJson(const nlohmann::json& json, const std::string& file);

    /// Applies one command-line override, TARGET=VALUE or TARGET.SETTING=VALUE, where TARGET
    /// is a network's name or "all": `ZoneNetwork=failed`, `all=unready`,
    /// `CacheNetwork.fillDelay=3`. Throws std::invalid_argument saying what is wrong.
    void Override(std::string_view text);

    AdNetworkSettings& Of(AdNetworkId network) {
        return networks_[static_cast<std::size_t>(network)];
    }
    const AdNetworkSettings& Of(AdNetworkId network) const {
        return networks_[static_cast<std::size_t>(network)];
    }

    /// Every network's settings set to `settings`.
    static AdSettings AllAlike(const AdNetworkSettings& settings);

private:
    std::array<AdNetworkSettings, 3> networks_;
};

}  // namespace crumple::platform
