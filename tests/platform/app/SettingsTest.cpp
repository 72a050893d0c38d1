/*
 * Checks how the player's settings travel between a JSON file and the Settings value. Loading must
 * give usable settings whatever is in the file's place: a bad field falls back alone, an
 * unreadable file falls back whole, and either is reported in one warning. Saving must give back
 * what was stored, keep fields it does not know and move damaged files aside. The fixture writes a
 * file in a temporary folder, loads it and collects the log lines of that load, so most tests
 * compare the settings, the warnings and the bytes left on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/app/PlayerSettings.h"
#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"
#include "support/WithoutRoot.h"

namespace crumple::testing {
namespace {

using platform::InputAction;
using platform::Key;
using platform::Settings;

// Everything turns on the one path in file: the helpers load from it and read it back, and tests
// may put something other than a file there.
class SettingsTest : public ::testing::Test {
protected:
    // Writes the content first and then loads it, so it also replaces whatever an earlier save
    // left in the file.
    Settings Load(const std::string& content) {
        file = dir.Write("crumple/settings.json", content);
        return Load();
    }
    Settings Load() {
        // Old lines are dropped before each load, so Warnings speaks only of the latest one and a
        // test can demand exactly one.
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
    // Reads the raw bytes, in binary mode, so that a test can tell whether loading left the file
    // as it was.
    std::string Content() const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempDir dir;
    std::filesystem::path file = dir.Path() / "crumple" / "settings.json";
    std::shared_ptr<platform::MemoryLogSink> sink = std::make_shared<platform::MemoryLogSink>();
    // Built from the sink, so it has to be declared after it; members are initialised in the order
    // of their declaration. For the same reason file comes after dir.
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
        "touchControlsSize": 1.5, "cameraShake": false, "graphicsQuality": "low",
        "keys": {"Throttle": ["T"], "Mine": ["Space"], "Pause": []}})");
    EXPECT_TRUE(sink->lines.empty());
    EXPECT_EQ(s.width, 2340);
    EXPECT_EQ(s.height, 1080);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_FALSE(s.vsync);
    EXPECT_FLOAT_EQ(s.masterVolume, 0.5f);
    EXPECT_FLOAT_EQ(s.musicVolume, 0);
    EXPECT_TRUE(s.touchControls);
    EXPECT_FLOAT_EQ(s.touchControlsSize, 1.5f);
    EXPECT_FALSE(s.cameraShake);
    EXPECT_EQ(s.graphicsQuality, "low");
    EXPECT_TRUE(Settings{}.cameraShake) << "on unless the player turns it off";
    EXPECT_EQ(s.keys.KeysFor(InputAction::Throttle), std::vector<Key>{Key::T});
    // Space now drops mines, so the handbrake lost it; Q, the default mine key, is free.
    EXPECT_EQ(s.keys.KeysFor(InputAction::Mine), std::vector<Key>{Key::Space});
    EXPECT_TRUE(s.keys.KeysFor(InputAction::Handbrake).empty());
    EXPECT_EQ(s.keys.ActionOf(Key::Q), std::nullopt);
    // An empty list is a choice and leaves the action without keys. Brake, which the file does not
    // mention, keeps its default keys instead.
    EXPECT_TRUE(s.keys.KeysFor(InputAction::Pause).empty());
    EXPECT_EQ(s.keys.KeysFor(InputAction::Brake), (std::vector<Key>{Key::Down, Key::S}));
}

TEST_F(SettingsTest, AWrongFieldWarnsOnceNamingFileAndFieldAndKeepsTheRest) {
    // named is looked for inside the warning, so some cases pin only the field and others the
    // reason as well.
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
        {R"("touchControlsSize": 3)", "touchControlsSize: expected a number from 0.5 to 2"},
        {R"("cameraShake": "off")", "cameraShake"},
        {R"("graphicsQuality": "ultra")", "graphicsQuality: expected \"low\" or \"high\""},
        {R"("fulscreen": true)", "fulscreen: unknown field"},
        {R"("keys": ["Up"])", "keys"},
        {R"("keys": {"Fly": ["F"]})", "keys/Fly: unknown action"},
        {R"("keys": {"Throttle": "Up"})", "keys/Throttle"},
        {R"("keys": {"Throttle": ["Hyper"]})", "keys/Throttle/0: unknown key"},
        {R"("keys": {"Throttle": ["G"], "Brake": ["G"]})",
         "keys/Brake/0: \"G\" is already bound to Throttle"},
    };
    for (const Case& c : cases) {
        // The good fullscreen comes first and differs from the default, so a loader that gave up
        // on the whole file at the bad field would be noticed.
        Settings s = Load(std::string(R"({"fullscreen": true, )") + c.field + "}");
        auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u) << c.field;
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.named), std::string::npos) << warnings[0];
        EXPECT_TRUE(s.fullscreen) << c.field;  // the good field still counts
        Settings defaults;
        defaults.fullscreen = true;
        // In the case with the key G, Throttle is rightly bound to G and only Brake's claim is
        // refused, so the settings differ from the defaults there. In the other cases the wrong
        // field must leave no trace.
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
    // Three faults in one file share a single warning. Throttle drops the unknown Hyper and keeps
    // G, and Brake loses G to it and keeps B. Beam has no usable key left and so returns to its
    // default, unlike an action whose list was empty from the start.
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
    // The contents are an object cut short, valid JSON that is no object, an empty file, and bytes
    // that are not valid UTF-8.
    for (const char* content : {R"({"fullscreen": true, )", "[1, 2]", "", "\xff\xfe{}"}) {
        Settings s = Load(content);
        EXPECT_EQ(s, Settings{}) << content;
        auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u) << content;
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        // Loading must not repair or overwrite the file, so that the player can still mend it by
        // hand.
        EXPECT_EQ(Content(), content);
    }
}

TEST_F(SettingsTest, AFolderInPlaceOfTheFileIsWarnedAbout) {
    // Makes a folder at the very path where the settings file is expected.
    std::filesystem::create_directories(file);
    EXPECT_EQ(Load(), Settings{});
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("cannot be read"), std::string::npos);
}

TEST_F(SettingsTest, AnyFileThatCannotBeReadWarnsNamingItGivesTheDefaultsAndIsKept) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;  // puts something in the file's place
        const char* said;                           // in the warning, beside the file's name
    };
    // Turns a text into a function that writes it, so that cases with a plain file and cases with
    // a folder, pipe or link have the same shape. Only the pointer is captured, which is enough
    // because the texts are literals.
    auto content = [](const char* text) {
        return [text](const fs::path& at) { std::ofstream(at, std::ios::binary) << text; };
    };
    const Case cases[] = {
        {"a volume too large for a number",
         content(R"({"fullscreen": true, "masterVolume": 1e999})"),
         "masterVolume: a number out of range"},
        {"a key too small for a number", content(R"({"keys": {"Throttle": [-1e400]}})"),
         "keys/Throttle: a number out of range"},
        {"a list too large for a number", content("[1e999]"), "a number out of range"},
        {"not JSON", content("{\"vsync\": tru"), "not valid JSON"},
        {"an empty file", content(""), ": is empty"},
        {"only blanks", content(" \n\t\n"), ": is empty"},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); },
         "cannot be read: it is a folder"},
        {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "cannot be read: it is not a regular file"},
        {"a link to itself", [](const fs::path& at) { fs::create_symlink(at, at); },
         "cannot be read (Too many levels of symbolic links)"},
        {"a link to nothing",
         [](const fs::path& at) { fs::create_symlink(at.parent_path() / "gone.json", at); },
         "cannot be read: it is a link to a file that does not exist"},
    };
    for (const Case& c : cases) {
        // Clears away what the previous case made. A folder, pipe or link left at the path would
        // get in the way of the next one.
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        c.make(file);
        // With an error code the query answers false for the link that points to itself; the form
        // without one would throw.
        std::error_code notAFile;
        const bool regular = fs::is_regular_file(file, notAFile);
        // Only a regular file is read here, since opening the pipe would block for want of a
        // writer.
        const std::string before = regular ? Content() : "";
        EXPECT_EQ(Load(), Settings{}) << c.what;
        auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find("settings: " + file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.said), std::string::npos) << c.what << ": " << warnings[0];
        EXPECT_NE(warnings[0].find("using the default settings"), std::string::npos) << warnings[0];
        // symlink_status looks at the link itself. Following it would report the link to nothing
        // as absent although it is still there.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << c.what;
        if (regular) {
            EXPECT_EQ(Content(), before) << c.what;
        }
    }
}

TEST_F(SettingsTest, AFileThePlayerMayNotReadWarnsAndGivesTheDefaults) {
    // This load is only there to put a valid file on disk. Its fullscreen differs from the
    // default, so reading it after all would show.
    Load(R"({"fullscreen": true})");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    // Root may read a file whatever its permission bits say, so the load has to run without root
    // for the refusal to happen. The outcome is packed into one string: the verdict on the
    // settings, then each warning after a semicolon.
    const std::string said = RunWithoutRoot([this] {
        Settings s = Load();
        std::string text = s == Settings{} ? "defaults" : "not the defaults";
        for (const std::string& w : Warnings())
            text += "; " + w;
        return text;
    });
    EXPECT_EQ(said, "defaults; settings: " + file.string() +
                        ": cannot be read (Permission denied); using the default settings");
}

TEST_F(SettingsTest, SavedSettingsReadBackAsTheyWereIntoAFolderMadeForThem) {
    Settings s;
    s.width = 1920;
    s.height = 1080;
    s.musicVolume = 0.6f;
    s.touchControlsSize = 1.25f;
    s.cameraShake = false;
    s.graphicsQuality = "low";
    // One action gets two new keys and another gets none. The empty list must come back empty and
    // not as the default keys.
    s.keys.Rebind(InputAction::Throttle, {Key::I, Key::W});
    s.keys.Rebind(InputAction::Handbrake, {});
    // Nothing has created the crumple folder yet, so saving has to make it.
    ASSERT_TRUE(platform::SaveSettings(file, s, log));
    EXPECT_TRUE(sink->lines.empty());
    EXPECT_EQ(Load(), s);
    EXPECT_TRUE(sink->lines.empty());
    // Written for people too: 0.6, not the float's 0.6000000238418579.
    EXPECT_NE(Content().find("\"musicVolume\": 0.6,"), std::string::npos) << Content();
}

TEST_F(SettingsTest, AGraphicsQualityNeverChosenIsTheMachinesAndIsNotSavedUntilChosen) {
    EXPECT_EQ(Load("{}").graphicsQuality, "") << "nobody chose";
    platform::PlayerSettings player(Load(), file, log);
    // Stands for a pick made by the program. It fills in the quality for this run only while the
    // player has not chosen one.
    player.DefaultGraphicsQuality("low");
    EXPECT_EQ(player.Current().graphicsQuality, "low") << "the machine's pick for the run";

    // Saving another change leaves the quality to the next machine.
    Settings changed = player.Current();
    changed.musicVolume = 0.5f;
    player.Change(changed);
    // Load reads the file anew, which shows what was stored, while Current shows what the run
    // uses; the two differ on purpose until a quality is chosen.
    EXPECT_FLOAT_EQ(Load().musicVolume, 0.5f);
    EXPECT_EQ(Load().graphicsQuality, "");
    EXPECT_EQ(player.Current().graphicsQuality, "low");

    // Chosen in the options, it is the player's from then on.
    changed.graphicsQuality = "high";
    player.Change(changed);
    EXPECT_EQ(Load().graphicsQuality, "high");
    // Once chosen, the quality is no longer open to the machine's pick. The later change of volume
    // must store "high" again too.
    player.DefaultGraphicsQuality("low");
    EXPECT_EQ(player.Current().graphicsQuality, "high") << "a chosen quality stays";
    changed.musicVolume = 0.4f;
    player.Change(changed);
    EXPECT_EQ(Load().graphicsQuality, "high");
}

TEST_F(SettingsTest, SavingKeepsWhatTheFileHadThatTheseSettingsDoNotKnow) {
    Load(R"({"fullscreen": true, "hudScale": 2, "keys": {"Fly": ["F"]}})");
    // Saving starts from settings that know nothing of hudScale, so that field can only survive if
    // the save takes it over from the file on disk.
    Settings s = Load();
    s.effectsVolume = 0.5f;
    ASSERT_TRUE(platform::SaveSettings(file, s, log));
    auto saved = Content();
    EXPECT_NE(saved.find("\"hudScale\": 2"), std::string::npos) << saved;
    Settings again = Load();
    EXPECT_TRUE(again.fullscreen);
    EXPECT_FLOAT_EQ(again.effectsVolume, 0.5f);
}

TEST_F(SettingsTest, SavingOverADamagedFileMovesItAsideAndOverOneItCannotReadLeavesIt) {
    for (const char* content : {R"({"fullscreen": tru)", "[1, 2]"}) {
        Load(content);
        // Each round writes damaged content over the good file of the round before. The first
        // damaged file moves to .damaged; that name is then taken, so the second goes to
        // .damaged-2 and neither is lost.
        ASSERT_TRUE(platform::SaveSettings(file, Settings{}, log));
        EXPECT_EQ(Load(), Settings{});
    }
    std::ifstream first(file.string() + ".damaged"), second(file.string() + ".damaged-2");
    std::stringstream a, b;
    a << first.rdbuf();
    b << second.rdbuf();
    EXPECT_EQ(a.str(), R"({"fullscreen": tru)");
    EXPECT_EQ(b.str(), "[1, 2]");

    // A folder where the file should be: nothing is written or moved, and it says why.
    std::filesystem::remove(file);
    // The folder gets something inside so that the last check can tell that neither it nor its
    // content was moved or removed.
    std::filesystem::create_directories(file / "inside");
    // Saving does not go through the Load helper, so the sink is emptied by hand to count only
    // this save's warnings.
    sink->lines.clear();
    EXPECT_FALSE(platform::SaveSettings(file, Settings{}, log));
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find(file.string() + ": cannot be saved"), std::string::npos)
        << Warnings()[0];
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
}

TEST(SettingsFileTest, TheFileLivesInTheXdgConfigFolderOrUnderHome) {
    using platform::DefaultSettingsFile;
    // The first argument stands for the XDG config folder and the second for the home folder,
    // passed in so that the test need not change its environment. A config folder counts only if
    // it is an absolute path; otherwise .config under home is used. Without an absolute home
    // either, there is no file at all.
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
