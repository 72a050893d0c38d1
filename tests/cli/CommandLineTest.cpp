/*
 * Drives the whole command line inside the test process, one call per invocation a player would
 * make, and checks the exit status, the text and the files left behind. Calls within a test
 * normally share one data folder, so what one call saves the next one reads; the order of the
 * calls is therefore part of each scenario. Where commands alone cannot set up or prove a state,
 * the tests open the store through PrefsStore or SQLite, edit copied assets, or parse the JSON
 * report. Refused options end with status 2, a saved value that cannot be given with status 1.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/CommandLine.h"
#include "garage/Utilities.h"
#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"
#include "support/WithoutRoot.h"

namespace crumple::cli {
namespace {

using crumple::testing::TempDir;

struct Result {
    int status;
    std::string out;
    std::string err;
};

// GoogleTest builds a new fixture for each test, so the store starts out absent every time and
// nothing saved in one test reaches another.
class CommandLineTest : public ::testing::Test {
protected:
    /// Runs crumple with the saved data in the test's own folder unless told otherwise.
    Result Run(std::vector<std::string> args, bool withDataDir = true) {
        // Both inserts go to the front, the value first and the option second, which leaves
        // "--data-dir <folder>" ahead of the command. Callers that pass false either bring their
        // own --data-dir or want the folder chosen from the environment.
        if (withDataDir) {
            args.insert(args.begin(), data.Path().string());
            args.insert(args.begin(), "--data-dir");
        }
        std::ostringstream out, err;
        // Only XDG_DATA_HOME has a value here, so the real user's folders cannot leak into a test.
        // The returned pointer belongs to the xdg member, which outlives the run.
        Environment environment{[this](const char* name) -> const char* {
            return std::string(name) == "XDG_DATA_HOME" ? xdg.c_str() : nullptr;
        }};
        int status = RunCommandLine(args, out, err, environment);
        return {status, out.str(), err.str()};
    }

    TempDir data;
    // Must stay declared after data: members are initialised in declaration order, and this one
    // reads the folder's path.
    std::string xdg = data.Path().string() + "/xdg";
};

TEST_F(CommandLineTest, HelpAndVersionAnswerAndSucceed) {
    for (auto args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"prefs", "--help"},
          std::vector<std::string>{"sim", "--help"}}) {
        Result r = Run(args, false);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << r.out;
    }
    Result version = Run({"--version"}, false);
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("crumple "), std::string::npos);
}

TEST_F(CommandLineTest, WrongUsageSaysWhatIsWrongAndFails) {
    // Besides an unknown option and an unknown command, these stop at each depth of prefs: no
    // subcommand, get without a key, and set with a key but no value.
    const std::vector<std::vector<std::string>> cases = {
        {"--no-such-option"}, {"prefs"}, {"prefs", "get"}, {"prefs", "set", "KEY"}, {"fly"}};
    for (const auto& args : cases) {
        Result r = Run(args, false);
        EXPECT_NE(r.status, 0) << args.front();
        EXPECT_FALSE(r.err.empty());
    }
}

TEST_F(CommandLineTest, PrefsSetGetAndListRoundTrip) {
    EXPECT_EQ(Run({"prefs", "set", "SelectedCarIndex", "2"}).status, 0);
    EXPECT_EQ(Run({"prefs", "set", "Name", "Hatch back"}).status, 0);
    // With --text the digits are kept as they were typed, so get prints 007 and not 7.
    EXPECT_EQ(Run({"prefs", "set", "--text", "Code", "007"}).status, 0);

    EXPECT_EQ(Run({"prefs", "get", "SelectedCarIndex"}).out, "2\n");
    EXPECT_EQ(Run({"prefs", "get", "Code"}).out, "007\n");
    Result list = Run({"prefs", "list"});
    // The keys come out in sorted order, not in the order they were set, which was
    // SelectedCarIndex, Name, Code.
    EXPECT_EQ(list.out, "Code = 007\nName = Hatch back\nSelectedCarIndex = 2\n");

    Result missing = Run({"prefs", "get", "Nope"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Nope"), std::string::npos);
}

TEST_F(CommandLineTest, SettingMoneyWritesTheCountWithItsTagSoTheNextGameKeepsIt) {
    ASSERT_EQ(Run({"prefs", "set", "money", "777"}).status, 0);
    {
        // The inner block limits the life of this handle, so the test has let go of the store
        // before sim opens the same file.
        std::ostringstream report;
        auto store = platform::PrefsStore::Open(data.Path() / "prefs.db", report);
        EXPECT_EQ(store->GetInt("money"), 777);
        EXPECT_EQ(store->GetString(garage::Utilities::moneyVerifyField),
                  garage::Utilities::Md5Sum("777"));
    }
    // A tenth of a second is too short to earn anything, so equal counts on both sides show that
    // the match accepted the saved 777 as it was.
    Result match = Run({"sim", "--time-limit", "0.1"});
    EXPECT_NE(match.out.find("coins: 777 -> 777"), std::string::npos) << match.out;

    // The value is the last argument in each case, which is why args.back() gives the text the
    // message must quote. 99999999999 is above the int limit of 2147483647. The 5 would be in
    // range and is refused because of --text. The "--" makes -1 a plain value instead of an
    // option, so the range check has to catch it.
    for (auto args : {std::vector<std::string>{"prefs", "set", "money", "lots"},
                      std::vector<std::string>{"prefs", "set", "money", "99999999999"},
                      std::vector<std::string>{"prefs", "set", "--text", "money", "5"},
                      std::vector<std::string>{"prefs", "set", "money", "-5"},
                      std::vector<std::string>{"prefs", "set", "money", "--", "-1"},
                      std::vector<std::string>{"prefs", "set", "money", "-2147483648"}}) {
        Result refused = Run(args);
        EXPECT_EQ(refused.status, 2) << args.back();
        EXPECT_NE(refused.err.find("whole number of coins from 0 to 2147483647, not '" +
                                   args.back() + "'"),
                  std::string::npos)
            << refused.err;
    }
    // Zero is the lowest count allowed and must not be mistaken for a missing or refused value.
    ASSERT_EQ(Run({"prefs", "set", "money", "0"}).status, 0);
    EXPECT_EQ(Run({"prefs", "get", "money"}).out, "0\n");
    ASSERT_EQ(Run({"prefs", "set", "money", "777"}).status, 0);
    EXPECT_EQ(Run({"prefs", "get", "money"}).out, "777\n");
}

TEST_F(CommandLineTest, TheCoinTagKeyIsNeverShownAndCannotBeSetByHand) {
    const std::string tagKey = garage::Utilities::moneyVerifyField;
    ASSERT_EQ(Run({"prefs", "set", "money", "100"}).status, 0);
    // The tag is worked out here from the count's decimal text, so the test can search the output
    // for the very string that has to stay hidden.
    const std::string tag = garage::Utilities::Md5Sum("100");

    Result list = Run({"prefs", "list"});
    // The listing replaces the key's name as well as its value, since printing either would give
    // away part of the pair.
    EXPECT_EQ(list.out, "money = 100\n(the coin count's integrity tag) = (hidden)\n");
    Result get = Run({"prefs", "get", tagKey});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "(hidden)\n");

    Result set = Run({"prefs", "set", tagKey, "forged"});
    EXPECT_EQ(set.status, 2);
    EXPECT_NE(set.err.find("prefs set money N"), std::string::npos) << set.err;
    // Output and errors are searched together, because the refusal of set could repeat the key
    // just as easily as a listing could.
    for (const Result& r : {list, get, set}) {
        EXPECT_EQ((r.out + r.err).find(tagKey), std::string::npos) << r.out << r.err;
        EXPECT_EQ((r.out + r.err).find(tag), std::string::npos) << r.out << r.err;
    }
    EXPECT_EQ(Run({"prefs", "get", "money"}).out, "100\n");
}

TEST_F(CommandLineTest, KeysAndValuesFromTheStoreReachTheTerminalEscaped) {
    // The key and value hold terminal control sequences and the lone byte 0xE9, which is not valid
    // UTF-8. They are stored raw and escaped only when printed: the get below finds the entry by
    // its raw key, yet prints \x1b, \x07 and \xe9 as visible text.
    ASSERT_EQ(Run({"prefs", "set", "--text", "\x1b[2Jkey", "\x1b]0;owned\x07 caf\xe9"}).status, 0);
    EXPECT_EQ(Run({"prefs", "list"}).out, "\\x1b[2Jkey = \\x1b]0;owned\\x07 caf\\xe9\n");
    EXPECT_EQ(Run({"prefs", "get", "\x1b[2Jkey"}).out, "\\x1b]0;owned\\x07 caf\\xe9\n");
    Result missing = Run({"prefs", "get", "\x1b[2Jgone"});
    EXPECT_NE(missing.err.find("'\\x1b[2Jgone'"), std::string::npos) << missing.err;
}

TEST_F(CommandLineTest, EveryMessageQuotingOutsideTextReachesTheTerminalEscaped) {
    const std::string clear = "\x1b[2J", title = "\x1b]0;owned\x07";
    const std::string assets = (data.Path() / "assets").string();
    data.Write(
        "assets/scenes/Bad.json",
        R"({"objects": [{"name": "car", "components": [{"type": "\u001b]0;owned\u0007"}]}]})");
    const std::string badStep = data.Write("bad-step.script", "fly" + clear + "\n").string();
    // Unlike the step in bad-step.script, this one is well formed and fails on what it expects, so
    // another message gets to quote the text.
    const std::string failing =
        data.Write("failing.script", "expect-scene \"" + clear + "\"\n").string();
    // Here the control bytes are in the file's name while its content is a plain quit, so messages
    // that mention the script's path are covered too.
    const std::string named = data.Write("quit" + title + ".script", "quit\n").string();
    const std::vector<std::vector<std::string>> cases = {
        {"shot", "--size", clear + "9x9"},
        {"play", "--size", clear + "9x9"},
        {"play", "--script", named, "--size", clear + "9x9"},
        {"shot", "--camera", clear},
        {"shot", "--time", clear},
        {"sim", "--ads", clear + "=finished"},
        {"sim", "--ads", "VideoNetwork=" + clear},
        {"play", "--ads", "all." + clear + "=1"},
        {"sim", "--cars", clear},
        {"--" + clear},
        {"sim", title},
        {"shot", "--scene", clear, "--size", "32x18"},
        {"--assets", assets, "shot", "--scene", "Bad", "--size", "32x18"},
        {"--assets", assets, "play", "--script", named, "--scene", "Bad"},
        {"play", "--script", badStep},
        {"play", "--script", failing},
        {"play", "--script", named},
        {"sim", "--report", "/proc/" + clear + ".json"},
        {"prefs", "get", title},
    };
    for (const auto& args : cases) {
        Result r = Run(args);
        const std::string shown = r.out + r.err;
        const auto raw = std::ranges::find_if(shown, [](char c) {
            // The cast matters where char is signed: a byte such as 0xE9 would be negative there
            // and would count as below 0x20. Newlines are let through because the messages end
            // their lines with them.
            const auto byte = static_cast<unsigned char>(c);
            return (byte < 0x20 && c != '\n') || byte == 0x7f;
        });
        std::string seen = shown;  // for the failure's message, which goes to a terminal too
        std::ranges::replace_if(
            seen, [](char c) { return c == '\x1b' || c == '\x07'; }, '?');
        // Comparing offsets instead of iterators makes a failure print where the first raw control
        // byte stands. The two are equal when none was found.
        EXPECT_EQ(raw - shown.begin(), shown.end() - shown.begin()) << seen;
        // Without this, a message that simply left the outside text out would pass the check
        // above.
        EXPECT_TRUE(shown.find("\\x1b") != std::string::npos ||
                    shown.find("\\x07") != std::string::npos)
            << "the outside text was not quoted: " << seen;
    }
}

TEST_F(CommandLineTest, GetTellsAValueTheGameCannotReadFromAMissingOne) {
    ASSERT_EQ(Run({"prefs", "set", "money", "100"}).status, 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data.Path() / "prefs.db").c_str(), &db), SQLITE_OK);
    // The fraction is written straight into the database, giving a value that is present but of a
    // kind the game cannot read. Its status is 1, the same as for a missing key, so only the
    // message tells the two apart.
    EXPECT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 1.5 WHERE key = 'money'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Result r = Run({"prefs", "get", "money"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("neither text nor a whole number"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("no saved value"), std::string::npos) << r.err;
}

TEST_F(CommandLineTest, PathFollowsDataDirOrTheXdgFolder) {
    EXPECT_EQ(Run({"prefs", "path"}).out, (data.Path() / "prefs.db").string() + "\n");
    // Without --data-dir the store goes in a crumple folder below XDG_DATA_HOME.
    EXPECT_EQ(Run({"prefs", "path"}, false).out, xdg + "/crumple/prefs.db\n");
}

TEST_F(CommandLineTest, ADamagedStoreIsReportedMovedAsideAndReplaced) {
    data.Write("prefs.db", "this is not a database, but the player's only copy");
    Result r = Run({"prefs", "list"});
    // Damage is not fatal: the old file is moved to a numbered name and the command still
    // succeeds, with the notice on the error stream only.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("prefs.db"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "prefs.db.damaged-1"));
}

TEST_F(CommandLineTest, SimPlaysAMatchSavesTheCarChoiceAndWritesItsReport) {
    auto report = data.Path() / "report.json";
    // Without this, sim would refuse car 1 as not owned and return 2.
    ASSERT_EQ(Run({"prefs", "set", "Car1Open", "1"}).status, 0);  // bought in the garage
    Result r =
        Run({"sim", "--seed", "2", "--car", "1", "--time-limit", "3", "--report", report.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("cars: 6 / 6"), std::string::npos) << r.out;
    // No money has been saved in this folder, so the match starts from the default of 5000 coins.
    EXPECT_NE(r.out.find("coins: 5000 -> "), std::string::npos) << r.out;
    EXPECT_EQ(Run({"prefs", "get", "SelectedCarIndex"}).out, "1\n");

    std::ifstream in(report);
    auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json["summary"]["matches"], 1);
    EXPECT_EQ(json["matches"].size(), 1u);
    EXPECT_EQ(json["matches"][0]["cars"], 6);
    EXPECT_FALSE(json["matches"][0]["finished"]);  // nobody wins in three seconds
    EXPECT_EQ(json["summary"]["unfinished"], 1);
    const auto& dents = json["matches"][0]["dents"];
    // There is one entry per car with the player's first, so dents[0] is the car chosen by --car.
    ASSERT_EQ(dents.size(), 6u);
    EXPECT_TRUE(dents[0]["player"]);
    for (const char* key : {"car", "hullDamage", "panesBroken", "panes", "dentCoins"})
        EXPECT_TRUE(dents[0].contains(key)) << key;
    EXPECT_TRUE(json["summary"].contains("dentCoins"));
    EXPECT_NE(r.out.find("coins from dents: "), std::string::npos) << r.out;
    const auto& pickups = json["matches"][0]["pickups"];
    ASSERT_EQ(pickups.size(), 6u);
    // Pickups are listed in the same car order as dents, so entries with equal indexes belong to
    // the same car.
    EXPECT_EQ(pickups[0]["car"], dents[0]["car"]);
    EXPECT_TRUE(pickups[0]["player"]);
    // Only the presence of each kind is checked, here on the last car, because the number taken
    // depends on how the match went.
    for (const char* kind : {"Nitro", "Fix", "Damage", "Armor", "Mine", "StunBeam"})
        EXPECT_TRUE(pickups[5]["taken"].contains(kind)) << kind;
    EXPECT_TRUE(json["summary"].contains("pickupsTaken"));
    EXPECT_NE(r.out.find("pickups: you ("), std::string::npos) << r.out;
}

TEST_F(CommandLineTest, PrefsListShowsColourLocksDecodedBesideTheirText) {
    // The first text is readable. The second is the same text cut short, and the third differs
    // from the first only near its start. Each of those two has its own message, and the listing
    // shows the stored text beside it and still succeeds.
    ASSERT_EQ(Run({"prefs", "set", "ColorSet1", "AgMAAAAF"}).status, 0);
    ASSERT_EQ(Run({"prefs", "set", "ColorSet2", "AgMA"}).status, 0);
    ASSERT_EQ(Run({"prefs", "set", "ColorSet3", "AAMAAAAF"}).status, 0);
    std::string list = Run({"prefs", "list"}).out;
    EXPECT_NE(list.find("ColorSet1 = AgMAAAAF  (3 flags, 1 = locked: 1 0 1)\n"), std::string::npos)
        << list;
    EXPECT_NE(list.find("ColorSet2 = AgMA  (unreadable: Corrupt preference file for ColorSet2)\n"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("ColorSet3 = AAMAAAAF  (unreadable: ColorSet3 is not a boolean array)\n"),
              std::string::npos)
        << list;
    EXPECT_EQ(Run({"prefs", "get", "ColorSet1"}).out, "AgMAAAAF\n");  // raw for scripts
}

TEST_F(CommandLineTest, SimDrivesOnlyOwnedCarsUnlessAnyCarIsGiven) {
    Result refused = Run({"sim", "--car", "3", "--time-limit", "0.1"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("you do not own car 3"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--any-car"), std::string::npos);
    // Status 1 means that there is no such value, so the refusal came before the car choice was
    // saved.
    EXPECT_EQ(Run({"prefs", "get", "SelectedCarIndex"}).status, 1);  // nothing saved

    // Any value other than 1 leaves the car unowned, so a 2 must not be read as simply "not zero".
    ASSERT_EQ(Run({"prefs", "set", "Car3Open", "2"}).status, 0);  // only 1 means bought
    EXPECT_EQ(Run({"sim", "--car", "3", "--time-limit", "0.1"}).status, 2);

    // Car 0 needs no purchase, and --any-car lifts the check for car 3. Both lists keep the car's
    // number at index 2, which the comparison with args[2] relies on.
    for (auto args :
         {std::vector<std::string>{"sim", "--car", "0", "--time-limit", "0.1"},
          std::vector<std::string>{"sim", "--car", "3", "--any-car", "--time-limit", "0.1"}}) {
        Result r = Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Run({"prefs", "get", "SelectedCarIndex"}).out, args[2] + "\n");
    }
}

TEST_F(CommandLineTest, SimRefusesBadOptionsAndUnwritableReports) {
    // Each of these is a different kind of bad value: a count below one, a word for a number, a
    // negative time, an unknown ad result, and an ad network with no result at all.
    for (auto args : {std::vector<std::string>{"sim", "--matches", "0"},
                      std::vector<std::string>{"sim", "--cars", "many"},
                      std::vector<std::string>{"sim", "--time-limit", "-1"},
                      std::vector<std::string>{"sim", "--ads", "all=done"},
                      std::vector<std::string>{"sim", "--ads", "VideoNetwork"}}) {
        EXPECT_EQ(Run(args).status, 2) << args[1];
    }
    Result r = Run(
        {"sim", "--time-limit", "0.1", "--report", (data.Path() / "no/such/dir.json").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("report"), std::string::npos);
}

TEST_F(CommandLineTest,
       SimRefusesAReportInPlaceOfTheSavedDataOrWhereItCannotBeWrittenBeforePlaying) {
    namespace fs = std::filesystem;
    ASSERT_EQ(Run({"prefs", "set", "money", "777"}).status, 0);
    const fs::path store = data.Path() / "prefs.db";
    const TempDir elsewhere;
    const fs::path linkedFolder = elsewhere.Path() / "linked-data";
    // The links give the store a second path through its folder and a third through the file
    // itself. Comparing path texts alone would miss both.
    fs::create_directory_symlink(data.Path(), linkedFolder);
    const fs::path linkedStore = elsewhere.Path() / "store-link.db";
    fs::create_symlink(store, linkedStore);
    fs::create_directories(data.Path() / "sub");
    struct Case {
        std::vector<std::string> options;  // after sim --time-limit 0.1
        std::string said;
        fs::path dataDir = {};  // the test's own when empty
    };
    const std::string isTheStore = " is the saved data (";
    // SQLite keeps its write-ahead log and shared memory in files named after the database with
    // -wal and -shm added, so a report there would harm the saved data too. The case with
    // linkedFolder as its data folder turns the link round: the store is reached through the link
    // and the report names the real path.
    const std::vector<Case> cases = {
        {{"--report", store.string()}, isTheStore + store.string() + ")"},
        {{"--report", store.string() + "-wal"}, isTheStore + store.string() + "-wal)"},
        {{"--report", store.string() + "-shm"}, isTheStore + store.string() + "-shm)"},
        {{"--report", (data.Path() / "sub/../prefs.db").string()}, isTheStore},
        {{"--report", (linkedFolder / "prefs.db").string()}, isTheStore},
        {{"--report", (linkedFolder / "prefs.db-wal").string()}, isTheStore},
        {{"--report", linkedStore.string()}, isTheStore},
        {{"--report", store.string()}, isTheStore, linkedFolder},
        {{"--report", ""}, "the report needs a file name"},
        {{"--report", data.Path().string()}, " is a folder"},
        {{"--report", (data.Path() / "no/such/r.json").string()},
         "cannot write the report to " + (data.Path() / "no/such/r.json").string() +
             ": No such file or directory"},
        {{"--report", "/proc/crumple-report.json"},
         "cannot write the report to /proc/crumple-report.json: "},
    };
    for (const Case& c : cases) {
        // Each case names its own data folder, so Run is told not to add one.
        const fs::path dataDir = c.dataDir.empty() ? data.Path() : c.dataDir;
        std::vector<std::string> args = {"--data-dir", dataDir.string(), "sim", "--time-limit",
                                         "0.1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Result r = Run(args, false);
        EXPECT_EQ(r.status, 2) << c.options[1];
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.options[1] << ": " << r.err;
        // The result line is printed for a played match, so its absence shows that the path was
        // checked before any time was spent playing.
        EXPECT_EQ(r.out.find("result:"), std::string::npos) << "a match was played";
        EXPECT_EQ(r.err.find(".new-"), std::string::npos) << r.err;
    }
    // Had a refused report touched the store, the next command would have found it damaged and
    // moved it aside. The unchanged count and the missing damaged-1 files rule that out.
    EXPECT_EQ(Run({"prefs", "get", "money"}).out, "777\n");
    EXPECT_FALSE(fs::exists(data.Path() / "prefs.db.damaged-1"));
    EXPECT_FALSE(fs::exists(store.string() + "-wal.damaged-1"));

    // A folder the player may not write is found before playing too.
    const fs::path readOnly = elsewhere.Path() / "read-only";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    // Root may write whatever the permission bits say, so the run has to happen without it.
    // Status, errors and output are joined into one string, and the exact comparison below
    // therefore also proves that nothing was printed to the output.
    const std::string said = crumple::testing::RunWithoutRoot([&] {
        Result r = Run({"sim", "--report", (readOnly / "r.json").string()});
        return std::to_string(r.status) + " " + r.err + r.out;
    });
    EXPECT_EQ(said, "2 crumple: cannot write the report to " + (readOnly / "r.json").string() +
                        ": Permission denied\n");
}

TEST_F(CommandLineTest, SimOnSeveralProcessesWritesTheSameReportAndCoinsAsASerialRun) {
    // Two batches from the same saved data: one played in turn, one on two worker processes.
    TempDir parallelData;
    std::filesystem::copy(data.Path(), parallelData.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    auto serialReport = data.Path() / "serial.json";
    auto parallelReport = parallelData.Path() / "parallel.json";
    std::vector<std::string> batch = {"sim", "--matches",    "3",  "--seed", "4", "--cars",
                                      "3",   "--time-limit", "120"};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = batch;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    ASSERT_EQ(Run(with({"--report", serialReport.string()})).status, 0);
    std::vector<std::string> parallel = with({"--jobs", "2", "--report", parallelReport.string()});
    // --data-dir belongs to the program and has to come before sim, so it goes to the front, not
    // among the extra options.
    parallel.insert(parallel.begin(), {"--data-dir", parallelData.Path().string()});
    Result r = Run(parallel, false);
    ASSERT_EQ(r.status, 0) << r.err;

    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(parallelReport), read(serialReport));
    auto json = nlohmann::json::parse(read(serialReport));
    // Parsing the file and dumping it again must give the same bytes. nlohmann::json sorts object
    // keys by default, so a report written piece by piece has to use sorted keys, two-space
    // indents and a final newline.
    EXPECT_EQ(read(serialReport), json.dump(2) + "\n")
        << "written a match at a time, laid out as the whole document";
    // The third match starts from what the first two left. As both reports are identical, this
    // holds for the workers as well.
    EXPECT_NE(json["matches"][2]["coinsBefore"], 5000) << "the coins chain through the matches";
    Result parallelCoins =
        Run({"--data-dir", parallelData.Path().string(), "prefs", "get", "money"}, false);
    EXPECT_EQ(parallelCoins.out, Run({"prefs", "get", "money"}).out);

    Result refused = Run({"sim", "--matches", "2", "--jobs", "2", "--cars", "64"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("holds 1 to"), std::string::npos) << refused.err;
}

TEST_F(CommandLineTest, SimWithAdsWatchesTheDoubleRewardVideoAfterEachMatch) {
    struct Case {
        const char* ads;
        bool shown;
        const char* result;  ///< of the videos the batch watched, in order
        const char* networks[2];
    };
    const Case cases[] = {
        {"on", true, "finished", {"VideoNetwork", "ZoneNetwork"}},
        {"all=skipped", true, "skipped", {"VideoNetwork", "ZoneNetwork"}},
        {"all=unready", false, "", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ads);
        // A folder for each case starts them all from the same coins and the same ad rotation.
        TempDir run;
        auto report = run.Path() / "report.json";
        Result r = Run({"--data-dir", run.Path().string(), "sim", "--matches", "2", "--seed", "4",
                        "--cars", "3", "--time-limit", "120", "--jobs", "2", "--ads", c.ads,
                        "--report", report.string()},
                       false);
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream in(report);
        auto json = nlohmann::json::parse(in);
        long long paid = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& match = json["matches"][i];
            // The seed, three cars and 120 seconds are chosen so that both matches reach an end,
            // which the reward checks below depend on.
            ASSERT_TRUE(match["finished"]) << i;
            const auto& video = match["doubleReward"];
            EXPECT_EQ(video["shown"], c.shown);
            bool finished = std::string(c.result) == "finished";
            // A video watched to its end pays the match's reward a second time, so a reward of 300
            // would give 300 here. A skipped or unready one pays nothing.
            EXPECT_EQ(video["paid"], finished ? match["reward"].get<int>() : 0);
            if (c.shown) {
                // The first match gets VideoNetwork and the second ZoneNetwork, even though the
                // two are played on separate workers.
                EXPECT_EQ(video["network"], c.networks[i]);  // the rotation runs on
                EXPECT_EQ(video["result"], c.result);
            }
            paid += video["paid"].get<int>();
        }
        EXPECT_EQ(json["summary"]["doubleRewardCoins"], paid);
        EXPECT_NE(r.out.find("double-reward videos: "), std::string::npos) << r.out;
    }
}

TEST_F(CommandLineTest, SimCountsTheMinesAndStunsOfArmedCarsAlikeOnWorkersAndInTurn) {
    // The game's data with every car starting on three mines and three beams.
    TempDir armed;
    std::filesystem::copy(CRUMPLE_ASSET_DIR, armed.Path(),
                          std::filesystem::copy_options::recursive);
    for (const auto& entry : std::filesystem::directory_iterator(armed.Path() / "templates/cars")) {
        std::ifstream in(entry.path());
        auto car = nlohmann::json::parse(in);
        // The file is read to its end and closed before the same path is opened again for writing,
        // which empties it.
        in.close();
        for (auto& component : car["objects"][0]["components"]) {
            if (component["type"] == "UsableUpgrade")
                component["value"] = 3;
        }
        std::ofstream(entry.path()) << car.dump(2);
    }
    TempDir parallelData;
    auto serialReport = data.Path() / "serial.json";
    auto parallelReport = data.Path() / "parallel.json";
    // The list ends on --report, so the helper below must add the path first and any extra options
    // after it.
    std::vector<std::string> batch = {
        "--assets", armed.Path().string(), "sim", "--matches", "2", "--seed",
        "1",        "--time-limit",        "60",  "--report"};
    auto with = [&](const std::filesystem::path& report, std::vector<std::string> extra) {
        std::vector<std::string> args = batch;
        args.push_back(report.string());
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    Result serial = Run(with(serialReport, {}));
    ASSERT_EQ(serial.status, 0) << serial.err;
    std::vector<std::string> parallel = with(parallelReport, {"--jobs", "2"});
    parallel.insert(parallel.begin(), {"--data-dir", parallelData.Path().string()});
    ASSERT_EQ(Run(parallel, false).status, 0);

    auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    };
    auto json = read(serialReport);
    EXPECT_EQ(read(parallelReport), json);
    int mines = 0, stuns = 0;
    for (const auto& match : json["matches"]) {
        mines += match["minesLaid"].get<int>();
        stuns += match["carsStunned"].get<int>();
    }
    // Without a count above zero, the comparisons of sums and reports would also pass if the
    // weapons were never used.
    EXPECT_GT(mines + stuns, 0) << "the autopilot plays the weapons it holds";
    EXPECT_EQ(json["summary"]["minesLaid"], mines);
    EXPECT_EQ(json["summary"]["carsStunned"], stuns);
    EXPECT_NE(serial.out.find("weapons: mines laid " + std::to_string(mines)), std::string::npos)
        << serial.out;
}

TEST_F(CommandLineTest, SimRefusesMoreCarsThanTheArenaHoldsNamingTheLimit) {
    // 8 is the first count past the limit and 64 is far beyond it; the run with 7 at the end shows
    // that the limit itself is allowed.
    for (const char* cars : {"8", "64"}) {
        Result r = Run({"sim", "--cars", cars, "--time-limit", "0.1"});
        EXPECT_EQ(r.status, 2) << cars;
        EXPECT_NE(r.err.find("--cars"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("holds 1 to 7 cars"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("result:"), std::string::npos) << "a match was played: " << r.out;
    }
    EXPECT_EQ(Run({"sim", "--cars", "7", "--time-limit", "0.1"}).status, 0);
}

TEST_F(CommandLineTest, SimAndShotRefuseACarTheArenaDoesNotHave) {
    // Cars are numbered from 0, so 6 is the first that does not exist. The sim commands add
    // --any-car, or the refusal could come from ownership instead.
    const std::vector<std::vector<std::string>> commands = {
        {"sim", "--car", "6", "--any-car", "--time-limit", "0.1"},
        {"sim", "--car", "6", "--any-car", "--matches", "2", "--jobs", "2", "--time-limit", "0.1"},
        {"shot", "--car", "6", "--time", "0", "--out", (data.Path() / "car6.png").string()},
    };
    for (const auto& command : commands) {
        Result r = Run(command);
        EXPECT_EQ(r.status, 2) << command.front();
        EXPECT_NE(r.err.find("--car: 'Arena': the arena has cars 0 to 5; asked for car 6"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out.find("result:"), std::string::npos) << "a match was played: " << r.out;
    }
    EXPECT_EQ(Run({"sim", "--car", "5", "--any-car", "--time-limit", "0.1"}).status, 0);
}

TEST_F(CommandLineTest, SimAndShotRefuseAnArenaNoMatchCanBePlayedInNamingTheFileAndPath) {
    TempDir assets;
    std::filesystem::copy(CRUMPLE_ASSET_DIR, assets.Path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::path arena = assets.Path() / "scenes/Arena.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(arena));
    // With this child gone, the spawn points have nothing beneath them, which is what the message
    // reports together with the place in the JSON.
    scene["objects"][0]["children"].erase(0);  // the floor
    std::ofstream(arena) << scene.dump(1);
    const std::string picture = (data.Path() / "arena.png").string();
    const std::vector<std::vector<std::string>> commands = {
        {"sim", "--time-limit", "0.1"},
        {"sim", "--matches", "2", "--jobs", "2", "--time-limit", "0.1"},
        {"shot", "--time", "0", "--out", picture},
    };
    for (auto command : commands) {
        command.insert(command.begin(), {"--assets", assets.Path().string()});
        Result r = Run(command);
        // The shot needs offscreen rendering, which a machine may lack. That case is then passed
        // over, while the others are still checked.
        if (r.err.find("offscreen rendering is not available") != std::string::npos)
            continue;
        // The inserted --assets pair moves the command's own name to index 2.
        EXPECT_EQ(r.status, 2) << command[2];
        EXPECT_NE(r.err.find(arena.string() + ": at /objects/1/components/0/spawnPoint/0: "
                                              "nothing solid within 10 m below"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out.find("result:"), std::string::npos) << "a match was played: " << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(picture));
}

}  // namespace
}  // namespace crumple::cli
