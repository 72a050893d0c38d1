#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace crumple::testing {
namespace {

using platform::InputAction;
using platform::Key;
using platform::Settings;

class SettingsTest : public ::testing::Test {
protected:
    Settings Load(const std::string& content) {
        file = dir.Write("crumple/settings.json", content);
        return Load();
    }
    Settings Load() {
        sink->lines.clear();
        return platform::LoadSettings(file, log);
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> w;
        for (const auto& l : sink->lines) {
            if (l.level == platform::LogLevel::Warning)
                w.push_back(l.text);
        }
        return w;
    }
    std::string Content() const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempDir dir;
    std::filesystem::path file = dir.Path() / "crumple" / "settings.json";
    std::shared_ptr<platform::MemoryLogSink> sink = std::make_shared<platform::MemoryLogSink>();
    platform::Log log{sink};
};

TEST_F(SettingsTest, AMissingFileGivesTheDefaultsQuietly) {
    EXPECT_EQ(Load(), Settings{});
    EXPECT_TRUE(sink->lines.empty());
    EXPECT_FALSE(std::filesystem::exists(file));  // and is not created
}

TEST_F(SettingsTest, EveryFieldIsRead) {
    Settings s = Load(R"({"resolution": [2340, 1080], "fullscreen": true, "vsync": false,
        "masterVolume": 0.5, "musicVolume": 0, "effectsVolume": 1, "touchControls": true,
        "keys": {"Throttle": ["T"], "Mine": ["Space"], "Pause": []}})");
    EXPECT_TRUE(sink->lines.empty());
    EXPECT_EQ(s.width, 2340);
    EXPECT_EQ(s.height, 1080);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_FALSE(s.vsync);
    EXPECT_FLOAT_EQ(s.masterVolume, 0.5f);
    EXPECT_FLOAT_EQ(s.musicVolume, 0);
    EXPECT_TRUE(s.touchControls);
    EXPECT_EQ(s.keys.KeysFor(InputAction::Throttle), std::vector<Key>{Key::T});
    // Space now drops mines, so the handbrake lost it; Q, the default mine key, is free.
    EXPECT_EQ(s.keys.KeysFor(InputAction::Mine), std::vector<Key>{Key::Space});
    EXPECT_TRUE(s.keys.KeysFor(InputAction::Handbrake).empty());
    EXPECT_EQ(s.keys.ActionOf(Key::Q), std::nullopt);
    EXPECT_TRUE(s.keys.KeysFor(InputAction::Pause).empty());
    EXPECT_EQ(s.keys.KeysFor(InputAction::Brake), (std::vector<Key>{Key::Down, Key::S}));
}

TEST_F(SettingsTest, AWrongFieldWarnsOnceNamingFileAndFieldAndKeepsTheRest) {
    struct Case {
        const char* field;  // a wrong value, next to a good fullscreen
        const char* named;
    };
    const Case cases[] = {
        {R"("resolution": [100, 100])", "resolution"},
        {R"("resolution": "1080p")", "resolution"},
        {R"("resolution": [1280.5, 720])", "resolution"},
        {R"("vsync": "yes")", "vsync"},
        {R"("musicVolume": 1.5)", "musicVolume"},
        {R"("masterVolume": -0.1)", "masterVolume"},
        {R"("touchControls": 1)", "touchControls"},
        {R"("fulscreen": true)", "fulscreen: unknown field"},
        {R"("keys": ["Up"])", "keys"},
        {R"("keys": {"Fly": ["F"]})", "keys/Fly: unknown action"},
        {R"("keys": {"Throttle": "Up"})", "keys/Throttle"},
        {R"("keys": {"Throttle": ["Hyper"]})", "keys/Throttle/0: unknown key"},
        {R"("keys": {"Throttle": ["G"], "Brake": ["G"]})",
         "keys/Brake/0: \"G\" is already bound to Throttle"},
    };
    for (const Case& c : cases) {
        Settings s = Load(std::string(R"({"fullscreen": true, )") + c.field + "}");
        auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u) << c.field;
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.named), std::string::npos) << warnings[0];
        EXPECT_TRUE(s.fullscreen) << c.field;  // the good field still counts
        Settings defaults;
        defaults.fullscreen = true;
        if (std::string(c.field).find("\"G\"") == std::string::npos) {
            EXPECT_EQ(s, defaults) << c.field;
        }
    }
}

TEST_F(SettingsTest, MenuKeysMayShareDrivingKeysButNotEachOthers) {
    Settings s =
        Load(R"({"keys": {"MenuConfirm": ["Q"], "MenuUp": ["I"], "MenuDown": ["I", "K"]}})");
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("keys/MenuDown/0: \"I\" is already bound to MenuUp"),
              std::string::npos)
        << Warnings()[0];
    EXPECT_EQ(s.keys.KeysFor(InputAction::MenuConfirm), std::vector<Key>{Key::Q});
    EXPECT_EQ(s.keys.KeysFor(InputAction::Mine), std::vector<Key>{Key::Q});  // still drops mines
    EXPECT_EQ(s.keys.KeysFor(InputAction::MenuUp), std::vector<Key>{Key::I});
    EXPECT_EQ(s.keys.KeysFor(InputAction::MenuDown), std::vector<Key>{Key::K});
}

TEST_F(SettingsTest, AClashingOrUnknownKeyKeepsTheOtherKeysOfTheAction) {
    Settings s = Load(R"({"keys": {"Throttle": ["G", "Hyper"], "Brake": ["G", "B"],
                                   "Beam": [7]}})");
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("keys/Throttle/1"), std::string::npos);
    EXPECT_NE(Warnings()[0].find("keys/Beam/0: unknown key 7"), std::string::npos);
    EXPECT_EQ(s.keys.KeysFor(InputAction::Throttle), std::vector<Key>{Key::G});
    EXPECT_EQ(s.keys.KeysFor(InputAction::Brake), std::vector<Key>{Key::B});
    EXPECT_EQ(s.keys.KeysFor(InputAction::Beam), std::vector<Key>{Key::E});  // default kept
}

TEST_F(SettingsTest, ADamagedFileGivesTheDefaultsAndIsLeftAsItWas) {
    for (const char* content : {R"({"fullscreen": true, )", "[1, 2]", "", "\xff\xfe{}"}) {
        Settings s = Load(content);
        EXPECT_EQ(s, Settings{}) << content;
        auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u) << content;
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_EQ(Content(), content);
    }
}

TEST_F(SettingsTest, AFolderInPlaceOfTheFileIsWarnedAbout) {
    std::filesystem::create_directories(file);
    EXPECT_EQ(Load(), Settings{});
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("cannot be read"), std::string::npos);
}

TEST(SettingsFileTest, TheFileLivesInTheXdgConfigFolderOrUnderHome) {
    using platform::DefaultSettingsFile;
    EXPECT_EQ(DefaultSettingsFile("/cfg", "/home/p"), "/cfg/crumple/settings.json");
    EXPECT_EQ(DefaultSettingsFile(nullptr, "/home/p"), "/home/p/.config/crumple/settings.json");
    EXPECT_EQ(DefaultSettingsFile("", "/home/p"), "/home/p/.config/crumple/settings.json");
    EXPECT_EQ(DefaultSettingsFile("relative/cfg", "/home/p"),
              "/home/p/.config/crumple/settings.json");
    EXPECT_EQ(DefaultSettingsFile(nullptr, "relative"), std::nullopt);
    EXPECT_EQ(DefaultSettingsFile(nullptr, nullptr), std::nullopt);
}

}  // namespace
}  // namespace crumple::testing
