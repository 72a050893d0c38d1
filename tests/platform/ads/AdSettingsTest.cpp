/*
 * Checks how ad settings are read from the shipped file, from JSON text and from command line
 * overrides. The JSON tests cover accepted values, the defaults for omitted ones and the error for
 * bad content. Overrides are applied one after another to the same settings object, so their order
 * decides the result.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/ads/AdSettings.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/DataError.h"

namespace crumple::platform {
namespace {

TEST(AdsSettingsTest, TheShippedFileGivesEveryNetworkVideos) {
    ComponentRegistry registry;
    AssetLibrary assets(CRUMPLE_ASSET_DIR, registry);
    AdSettings settings = AdSettings::Load(assets);
    for (AdNetworkId id : AllAdNetworks) {
        SCOPED_TRACE(AdNetworkName(id));
        EXPECT_TRUE(settings.Of(id).ready);
        EXPECT_EQ(settings.Of(id).result, AdResult::Finished);
        EXPECT_GT(settings.Of(id).videoLength, 0);
    }
    // An assertion, because the next line dereferences the optional and must not run when it is
    // empty.
    ASSERT_TRUE(settings.Of(AdNetworkId::ZoneNetwork).rewardedZones);
    EXPECT_FALSE(settings.Of(AdNetworkId::ZoneNetwork).rewardedZones->empty());
}

// A network may be listed with some of its settings or not at all. CacheNetwork gives just a
// result and stays ready; VideoNetwork is absent and keeps the fill delay of a default-constructed
// AdNetworkSettings.
TEST(AdsSettingsTest, ReadsEachSettingAndKeepsTheDefaultsOfWhatIsLeftOut) {
    auto json = nlohmann::json::parse(R"({
      "ZoneNetwork": {"ready": false, "fillDelay": 3, "videoLength": 0.5, "result": "skipped",
                      "rewardedZones": ["z"]},
      "CacheNetwork": {"result": "failed"}})");
    AdSettings s = AdSettings::FromJson(json, "ads.json");
    const AdNetworkSettings& zone = s.Of(AdNetworkId::ZoneNetwork);
    EXPECT_FALSE(zone.ready);
    EXPECT_EQ(zone.fillDelay, 3);
    EXPECT_EQ(zone.videoLength, 0.5);
    EXPECT_EQ(zone.result, AdResult::Skipped);
    EXPECT_EQ(zone.rewardedZones, std::vector<std::string>{"z"});
    // An unset list differs from an empty one, so the optional itself is tested here.
    EXPECT_FALSE(s.Of(AdNetworkId::VideoNetwork).rewardedZones);  // every zone
    EXPECT_EQ(s.Of(AdNetworkId::CacheNetwork).result, AdResult::Failed);
    EXPECT_TRUE(s.Of(AdNetworkId::CacheNetwork).ready);
    EXPECT_EQ(s.Of(AdNetworkId::VideoNetwork).fillDelay, AdNetworkSettings{}.fillDelay);
}

TEST(AdsSettingsTest, BadContentNamesTheFileThePathAndTheReason) {
    struct Case {
        const char* json;
        const char* path;
        const char* reason;
    };
    // The path points at the innermost bad value, down to an array index as in
    // /ZoneNetwork/rewardedZones/0, and is empty when the root itself is wrong. The range cases
    // sit on both sides of 0 to 3600. rewardedZones is accepted for ZoneNetwork but is an unknown
    // setting for CacheNetwork.
    const Case cases[] = {
        {R"([])", "", "expected an object"},
        {R"({"VideoNetwrk": {}})", "/VideoNetwrk", "unknown network"},
        {R"({"VideoNetwork": 1})", "/VideoNetwork", "expected an object"},
        {R"({"VideoNetwork": {"ready": 1}})", "/VideoNetwork/ready", "true or false"},
        {R"({"CacheNetwork": {"fillDelay": -1}})", "/CacheNetwork/fillDelay", "0 to 3600"},
        {R"({"CacheNetwork": {"videoLength": 1e9}})", "/CacheNetwork/videoLength", "0 to 3600"},
        {R"({"CacheNetwork": {"videoLength": "5"}})", "/CacheNetwork/videoLength", "seconds"},
        {R"({"ZoneNetwork": {"result": "done"}})", "/ZoneNetwork/result", "\"finished\""},
        {R"({"ZoneNetwork": {"rewardedZones": [""]}})", "/ZoneNetwork/rewardedZones/0", "zone id"},
        {R"({"CacheNetwork": {"rewardedZones": []}})", "/CacheNetwork/rewardedZones",
         "unknown setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            AdSettings::FromJson(nlohmann::json::parse(c.json), "assets/settings/ads.json");
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.File(), "assets/settings/ads.json");
            EXPECT_EQ(e.JsonPath(), c.path);
            // File and path must match exactly, while the reason need only contain the given
            // words, so its wording can grow around them.
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
        }
    }
}

TEST(AdsSettingsTest, CommandLineOverridesChangeOneNetworkOrAll) {
    // A plain value sets the outcome, and a name with a dot sets one field. Later overrides win:
    // "all=skipped" reaches all networks, then ZoneNetwork is changed to failed while VideoNetwork
    // stays skipped. Putting the "all" line last would undo the single ones.
    AdSettings s;
    s.Override("all=skipped");
    s.Override("ZoneNetwork=failed");
    s.Override("CacheNetwork=unready");
    s.Override("VideoNetwork.fillDelay=2.5");
    s.Override("all.videoLength=1");
    EXPECT_EQ(s.Of(AdNetworkId::VideoNetwork).result, AdResult::Skipped);
    EXPECT_EQ(s.Of(AdNetworkId::ZoneNetwork).result, AdResult::Failed);
    EXPECT_FALSE(s.Of(AdNetworkId::CacheNetwork).ready);
    EXPECT_EQ(s.Of(AdNetworkId::VideoNetwork).fillDelay, 2.5);
    for (AdNetworkId id : AllAdNetworks)
        EXPECT_EQ(s.Of(id).videoLength, 1);

    // Covers a missing equals sign, an empty name or value, unknown networks, results and fields,
    // a negative delay and a number with trailing text.
    for (const char* bad : {"failed", "=failed", "all=", "Zone=failed", "all=done", "all.ready=yes",
                            "all.fillDelay=-1", "all.fillDelay=2s", "all.colour=red"}) {
        SCOPED_TRACE(bad);
        // A copy taken before the call shows that a rejected override, even one addressed to
        // "all", leaves ZoneNetwork's result as it was.
        AdSettings before = s;
        EXPECT_THROW(s.Override(bad), std::invalid_argument);
        EXPECT_EQ(s.Of(AdNetworkId::ZoneNetwork).result,
                  before.Of(AdNetworkId::ZoneNetwork).result);
    }
}

}  // namespace
}  // namespace crumple::platform
