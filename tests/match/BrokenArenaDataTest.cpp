/*
 * Breaks copies of the game's assets in one place at a time and checks how a match started from
 * them reacts. A table lists faults that must stop the match with a DataError, together with the
 * file, JSON path and reason its message has to give. Other tests cover the untouched copy, a
 * scene with both match components removed, and faults that only cost a warning. The order is the
 * same throughout: copy the assets, edit the JSON on disk, then start an application on that
 * folder and run a short match. Edits made after the application has started would come too late.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "match/MatchComponents.h"
#include "match/MatchRunner.h"
#include "platform/scene/DataError.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

/// One hand-broken copy of the game's assets: a value changed or removed in one file.
struct Breakage {
    // Also becomes the test's name once other characters are turned into underscores, so two rows
    // must still differ after that.
    std::string name;
    std::string file;     ///< asset file below the folder
    std::string pointer;  ///< JSON pointer of the value to change
    /// The new value as JSON text (it may be text nlohmann cannot hold, like 1e400); none removes
    /// the value.
    std::optional<std::string> value;
    // Looked for with "at " in front and ":" behind, so a message pointing at a parent or a child
    // of this path does not match.
    std::string jsonPath;        ///< where the message must point
    std::string reason;          ///< part of the message's reason
    // Needed where the fault is in one file but is reported at the place that refers to it: a
    // template without CarHealth is reported at the scene's list of car templates.
    std::string namedFile = {};  ///< the file the message names, when not `file`
};

// GoogleTest finds this by its name and the argument's type, and prints the row's name in place of
// its raw bytes.
void PrintTo(const Breakage& b, std::ostream* os) {
    *os << b.name;
}

// Wraps `inner` in `depth` pairs of `open` and `close`: depth 2 with "[", "1" and "]" gives
// "[[1]]". The table's nested objects open an object and an array per level, so 40 levels are 80
// deep, beyond the limit of 64.
std::string Nested(int depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

/// Writes the broken file: the value is swapped for a marker first so that any text can take
/// its place.
void Break(const std::filesystem::path& file, const Breakage& b) {
    // The temporary stream is closed at the end of this statement, before the same file is opened
    // for writing. The file must still be valid JSON here, so one that has been given unparsable
    // text cannot be broken a second time.
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
    nlohmann::json::json_pointer at(b.pointer);
    if (!b.value) {
        // A value can only be removed through the object or array that holds it. In an array the
        // later elements move down by one, so pointers to them change: after index 3 is erased,
        // the old 4 is the new 3.
        nlohmann::json& parent = doc[at.parent_pointer()];
        if (parent.is_array())
            parent.erase(std::stoul(at.back()));
        else
            parent.erase(at.back());
        std::ofstream(file) << doc.dump(1);
        return;
    }
    // The quotes belong to the marker because dump writes them around the string. Replacing them
    // too puts the new text in bare: `"@broken@"` becomes `1e400`, not `"1e400"`. Only the first
    // match is replaced, so the marker must not occur elsewhere in the assets.
    const std::string marker = "\"@broken@\"";
    // Assigning through a pointer also creates a missing object key, so a field that the file
    // leaves out can be given a value as well.
    doc[at] = "@broken@";
    std::string text = doc.dump(1);
    text.replace(text.find(marker), marker.size(), *b.value);
    std::ofstream(file) << text;
}

const std::string Arena = "scenes/Arena.json";
const std::string Van = "templates/cars/Van.json";
// These pointers go by position. Reordering the scene's top-level objects, or the components of
// these two, makes the rows below break something else.
const std::string Spawner = "/objects/1/components/0";
const std::string Referee = "/objects/2/components/0";

// Each row gives the edit first and then the expected message; `std::nullopt` removes the value.
// Some numbers are chosen to look valid if they were cut short: the layer 4294967305 is 2^32 + 9
// and would become 9 in 32 bits, and 2^64 - 1 would read as -1 when signed. The mass 1e39 fits a
// double but not a float, whose largest value is about 3.4e38. Rows expecting `/carTemplates/5`
// rely on the van being the sixth template in the scene's list.
const Breakage Breakages[] = {
    {"number beyond a double", Arena, "/objects/1/children/3/position/0", "1e400", "/",
     "not valid JSON"},
    {"arrays nested 100 deep", Arena, "/objects/0/children/0/name", Nested(100, "[", "1", "]"), "/",
     "nested deeper than 64"},
    {"objects nested 40 deep", Arena, "/objects/6/children",
     "[" + Nested(40, R"({"name": "Deep", "children": [)", R"({"name": "End"})", "]}") + "]", "/",
     "nested deeper than 64"},
    {"wallet unset", Arena, Referee + "/playerMoney", std::nullopt, Referee + "/playerMoney",
     "must be set"},
    {"wallet null", Arena, Referee + "/playerMoney", "null", Referee + "/playerMoney",
     "must be set"},
    {"live counter unset", Arena, Referee + "/liveTargets", std::nullopt, Referee + "/liveTargets",
     "must be set"},
    {"win menu unset", Arena, Referee + "/winMenu", "null", Referee + "/winMenu", "must be set"},
    {"fail menu unset", Arena, Referee + "/failMenu", std::nullopt, Referee + "/failMenu",
     "must be set"},
    {"lose figure unset", Arena, Referee + "/loseReward", std::nullopt, Referee + "/loseReward",
     "must be set"},
    {"reward ticker text unset", Arena, "/objects/4/components/0/moneyTxt", std::nullopt,
     "/objects/4/components/0/moneyTxt", "must be set"},
    {"HUD health bar unset", Arena, "/objects/7/children/0/children/0/components/2/healthBar",
     "null", "/objects/7/children/0/children/0/components/2/healthBar", "must be set"},
    {"null spawn point", Arena, Spawner + "/spawnPoint/3", "null", Spawner + "/spawnPoint/3",
     "must be set"},
    {"spawn points unset", Arena, Spawner + "/spawnPoint", std::nullopt, Spawner + "/spawnPoint",
     "must be set"},
    {"null car template", Arena, Spawner + "/carTemplates/0", "null", Spawner + "/carTemplates/0",
     "must be set"},
    {"car template without CarHealth", Van, "/objects/0/components/3", std::nullopt,
     Spawner + "/carTemplates/5", "has no CarHealth", Arena},
    {"car template without VehicleController", Van, "/objects/0/components/1", std::nullopt,
     Spawner + "/carTemplates/5", "has no VehicleController", Arena},
    {"no cars", Arena, Spawner + "/carsCount", "-1", Spawner + "/carsCount", "at least 1"},
    {"more cars than spawn points", Arena, Spawner + "/carsCount", "11", Spawner + "/carsCount",
     "at most 7 cars"},
    {"floor 1e20 m wide", Arena, "/objects/0/children/0/components/0/size", "[1e20, 1, 1e20]",
     "/objects/0/children/0/components/0/size", "-10000 to 10000"},
    {"position far outside", Arena, "/objects/1/children/0/position", "[0, 0, 123456]",
     "/objects/1/children/0/position", "-10000 to 10000"},
    {"layer wrapping to 9", Arena, "/objects/0/children/0/layer", "4294967305",
     "/objects/0/children/0/layer", "0 to 31"},
    {"layer wrapping from the unsigned range", Arena, "/objects/0/children/0/layer",
     "18446744073709551615", "/objects/0/children/0/layer", "0 to 31"},
    {"zero mass", Van, "/objects/0/components/0/mass", "0", "/objects/0/components/0/mass",
     "above 0"},
    {"negative mass", Van, "/objects/0/components/0/mass", "-2000", "/objects/0/components/0/mass",
     "above 0"},
    {"mass beyond a float", Van, "/objects/0/components/0/mass", "1e39",
     "/objects/0/components/0/mass", "out of range"},
    {"health 2^64-1", Van, "/objects/0/components/3/maxHealth", "18446744073709551615",
     "/objects/0/components/3/maxHealth", "whole number from"},
    {"health 2^32", Van, "/objects/0/components/3/maxHealth", "4294967296",
     "/objects/0/components/3/maxHealth", "whole number from"},
    {"zero health", Van, "/objects/0/components/3/maxHealth", "0",
     "/objects/0/components/3/maxHealth", "at least 1"},
    {"navigation mesh without height samples", "settings/navigation.json", "/detailSampleDistance",
     "0", "/detailSampleDistance", "at least 0.9 cells"},
    {"height samples closer than a cell", "settings/navigation.json", "/detailSampleDistance",
     "0.3", "/detailSampleDistance", "at least 0.9 cells"},
    {"gravity of 1e30", "settings/physics.json", "/gravity/1", "-1e30", "/gravity/1",
     "-1000 to 1000"},
    {"no spawn points", Arena, Spawner + "/spawnPoint", "[]", Spawner + "/spawnPoint",
     "no spawn points"},
    {"no car templates", Arena, Spawner + "/carTemplates", "[]", Spawner + "/carTemplates",
     "no car templates"},
    {"GameController removed", Arena, Referee, std::nullopt, Spawner, "no GameController"},
    {"SpawnPoints removed", Arena, Spawner, std::nullopt, Referee, "no SpawnPoints"},
    {"floor removed", Arena, "/objects/0/children/0", std::nullopt, Spawner + "/spawnPoint/0",
     "nothing solid within"},
    {"floor scaled to 0", Arena, "/objects/0/children/0/scale", "[0, 0, 0]",
     Spawner + "/spawnPoint/0", "nothing solid within"},
    {"floor 100 m down", Arena, "/objects/0/children/0/position", "[0, -100, 0]",
     Spawner + "/spawnPoint/0", "nothing solid within"},
    {"floor only a trigger", Arena, "/objects/0/children/0/components/0/isTrigger", "true",
     Spawner + "/spawnPoint/0", "nothing solid within"},
    {"car template without Rigidbody", Van, "/objects/0/components/0", std::nullopt,
     Spawner + "/carTemplates/5", "has no Rigidbody", Arena},
    {"car template without wheels", Van, "/objects/0/children/2", std::nullopt,
     Spawner + "/carTemplates/5", "has no WheelCollider", Arena},
};

// Shared by plain and parameterised tests. GetParam may be called only from the TEST_P ones, since
// a TEST_F has no parameter.
class BrokenArenaDataTest : public ::testing::TestWithParam<Breakage> {
protected:
    BrokenArenaDataTest() {
        // GoogleTest builds a new fixture for each test, so each one edits its own full copy and
        // the source assets stay as they are.
        std::filesystem::copy(CRUMPLE_ASSET_DIR, assets.Path(),
                              std::filesystem::copy_options::recursive);
    }
    match::MatchReport Play() {
        TestApp app(assets.Path(), 1);
        // Kept before anything can throw, and shared, so the lines can still be read after the
        // application is destroyed at the end of this function.
        log = app.log;
        match::RegisterGameComponents(app.app.Registry());
        match::MatchSettings settings;
        // Two seconds are enough here: the tests look at the loading, the number of cars and the
        // log, not at who wins.
        settings.timeLimit = 2;
        return match::MatchRunner(app.app, settings).Run();
    }
    // Valid only after Play, which sets `log`. Each comparison adds 0 or 1, and levels above
    // Warning count too.
    int Warnings() const {
        int n = 0;
        for (const auto& line : log->lines)
            n += line.level >= platform::LogLevel::Warning;
        return n;
    }

    TempDir assets;
    std::shared_ptr<platform::MemoryLogSink> log;
};

TEST_F(BrokenArenaDataTest, TheUnbrokenCopyPlays) {
    // The baseline for the other tests: if the untouched copy did not play, a refusal would say
    // nothing about the value that was broken.
    EXPECT_EQ(Play().cars, 6);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(BrokenArenaDataTest, AStageWithoutAnyRefereeIsNoArena) {
    // Neither a GameController nor a SpawnPoints: the file is a fine scene, but no match.
    Breakage spawner{"", Arena, Spawner, std::nullopt, "", ""};
    // Break reads only the pointer and the value, so the name and the expected texts can stay
    // empty.
    Breakage referee{"", Arena, Referee, std::nullopt, "", ""};
    Break(assets.Path() / Arena, spawner);
    // The two edits do not disturb each other: each erases from the component list of a different
    // object, so the second pointer still holds after the first removal.
    Break(assets.Path() / Arena, referee);
    try {
        Play();
        FAIL() << "a match was played without a referee";
    } catch (const platform::DataError& e) {
        // With one of the two components missing, the table expects the path of the one that is
        // left. Here neither is left to point at, so only the file and the reason are checked.
        EXPECT_EQ(e.File(), (assets.Path() / Arena).string());
        EXPECT_NE(e.Reason().find("no GameController"), std::string::npos) << e.what();
    }
}

/// One hand-broken copy that still makes a match, only a poorer one: it plays, and says why.
struct Degradation {
    std::string name;
    std::string file;
    std::string pointer;  ///< JSON pointer of the value removed
    // Searched for in log lines of every level; the number of warnings is counted separately.
    std::string warning;  ///< part of the one warning expected
};

TEST_F(BrokenArenaDataTest, WhatOnlyDegradesTheMatchPlaysWithAWarningNamingTheTemplate) {
    const Degradation degradations[] = {
        {"opponent without a driver", Van, "/objects/0/components/11",
         "car template 'templates/cars/Van' has no AICarController"},
        {"car without collision damage", Van, "/objects/0/components/5",
         "car template 'templates/cars/Van' has no CarDamage"},
        {"car without a hull link", Van, "/objects/0/components/20",
         "car template 'templates/cars/Van' has no Car1"},
    };
    for (const Degradation& d : degradations) {
        SCOPED_TRACE(d.name);
        // A new copy for each round, so that the removals do not add up. The fixture's own copy is
        // not used here.
        TempDir copy;
        std::filesystem::copy(CRUMPLE_ASSET_DIR, copy.Path(),
                              std::filesystem::copy_options::recursive);
        Break(copy.Path() / d.file, {d.name, d.file, d.pointer, std::nullopt, "", ""});
        TestApp app(copy.Path(), 1);
        match::RegisterGameComponents(app.app.Registry());
        match::MatchSettings settings;
        settings.timeLimit = 2;
        // The same number of cars as with unbroken assets: the poorer template must not cost the
        // match a car.
        EXPECT_EQ(match::MatchRunner(app.app, settings).Run().cars, 6);
        int warnings = 0, named = 0;
        for (const auto& line : app.log->lines) {
            warnings += line.level >= platform::LogLevel::Warning;
            named += line.text.find(d.warning) != std::string::npos;
        }
        // Both counts must be exactly 1. The same warning logged twice fails both, and an
        // unrelated extra warning fails the first.
        EXPECT_EQ(warnings, 1);
        EXPECT_EQ(named, 1) << d.warning;
    }
}

TEST_P(BrokenArenaDataTest, IsRefusedAtLoadNamingTheFileThePathAndTheReason) {
    const Breakage& b = GetParam();
    Break(assets.Path() / b.file, b);
    try {
        Play();
        // Reached only if no exception came. An exception of another type is not caught below, and
        // GoogleTest reports it as a failure.
        FAIL() << "the broken arena was played";
    } catch (const platform::DataError& e) {
        std::string message = e.what();
        // For "car template without Rigidbody" the edited file is the van's template, but the
        // message must name scenes/Arena.json. Most rows leave `namedFile` empty and expect the
        // edited file.
        std::string named = b.namedFile.empty() ? b.file : b.namedFile;
        EXPECT_NE(message.find((assets.Path() / named).string()), std::string::npos) << message;
        EXPECT_NE(message.find("at " + b.jsonPath + ":"), std::string::npos) << message;
        // Searched for in the reason alone, so that words in the file name or the JSON path cannot
        // satisfy it by chance.
        EXPECT_NE(e.Reason().find(b.reason), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenArenaDataTest, ::testing::ValuesIn(Breakages),
                         [](const ::testing::TestParamInfo<Breakage>& param) {
                             std::string n = param.param.name;
                             for (char& c : n)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

}  // namespace
}  // namespace crumple::testing
