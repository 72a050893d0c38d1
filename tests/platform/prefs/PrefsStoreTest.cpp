#include "platform/prefs/PrefsStore.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace crumple::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string ReadBytes(const fs::path& file) {
    std::string bytes(fs::file_size(file), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(in) << "cannot read " << file;
    return bytes;
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path WithSuffix(fs::path file, const char* suffix) {
    file += suffix;
    return file;
}

// Runs SQL on a file the way another program would. With keepWal the connection leaves its
// -wal behind on close, as a crashed writer does.
void RunSql(const fs::path& file, const char* sql, bool keepWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    if (keepWal) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A healthy file must open without a word to the report.
std::unique_ptr<PrefsStore> OpenQuietly(const fs::path& file) {
    std::ostringstream report;
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(file, report);
    EXPECT_EQ(report.str(), "");
    return store;
}

int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class PrefsStoreTest : public ::testing::Test {
protected:
    fs::path PrefsFile() const { return folder / "prefs.db"; }

    const crumple::testing::TempDir temp;
    const fs::path folder = temp.Path();
};

TEST_F(PrefsStoreTest, KeepsIntsAndStringsExactlyAcrossReopen) {
    const int ints[] = {0, 1, -1, 42, -123456, INT_MAX, INT_MIN};
    // Metacharacters of SQL and LIKE, quotes, NUL and non-ASCII text, as keys and as values.
    const std::string texts[] = {
        "",
        "plain",
        "Größe — 車 🚗",
        "it's \"quoted\"",
        "'); DROP TABLE prefs; --",
        "%_\\?*",
        std::string("nul\0inside", 10),
        std::string(100000, 'x'),
    };
    {
        std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
        for (int value : ints) {
            store->SetInt("int " + std::to_string(value), value);
        }
        for (const std::string& text : texts) {
            store->SetString(text, text);
        }
        // An empty string_view may point nowhere; it is still the empty string, not a missing
        // value.
        store->SetString(std::string_view{}, std::string_view{});
    }
    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    for (int value : ints) {
        EXPECT_EQ(store->GetInt("int " + std::to_string(value), 7), value);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_TRUE(store->HasKey(text));
        EXPECT_EQ(store->GetString(text, "default"), text);
    }
    EXPECT_EQ(store->List().size(), std::size(ints) + std::size(texts));
}

TEST_F(PrefsStoreTest, GetsTheDefaultWhenTheKeyIsAbsentOrOfTheOtherKind) {
    std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
    store->SetInt("number", 5);
    store->SetString("digits", "7");  // text that looks like a number is still text

    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->GetInt("absent", -3), -3);
    EXPECT_EQ(store->GetString("absent", "none"), "none");
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetString("absent"), "");

    EXPECT_TRUE(store->HasKey("number"));
    EXPECT_EQ(store->GetString("number", "none"), "none");
    EXPECT_TRUE(store->HasKey("digits"));
    EXPECT_EQ(store->GetInt("digits", -3), -3);
    EXPECT_EQ(store->GetString("digits"), "7");
}

TEST_F(PrefsStoreTest, SetReplacesAValueOfEitherKind) {
    std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
    store->SetInt("volume", 8);
    store->SetString("volume", "loud");
    EXPECT_EQ(store->GetInt("volume", -1), -1);
    EXPECT_EQ(store->GetString("volume"), "loud");

    store->SetInt("volume", 3);
    EXPECT_EQ(store->GetString("volume", "none"), "none");
    ASSERT_EQ(store->List().size(), 1u);
    EXPECT_EQ(store->List()[0].value, (std::variant<int, std::string>(3)));
}

TEST_F(PrefsStoreTest, ListsEveryEntrySortedByKeyBytes) {
    std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
    EXPECT_TRUE(store->List().empty());
    store->SetInt("b", 2);
    store->SetString("\xc3\xa4", "umlaut");
    store->SetString("a", "first");
    store->SetInt("B", -2);
    store->SetInt("", 0);

    const std::vector<PrefsStore::Entry> entries = store->List();
    std::vector<std::string> keys;
    for (const PrefsStore::Entry& entry : entries) {
        keys.push_back(entry.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "b", "\xc3\xa4"}));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[1].value, (std::variant<int, std::string>(-2)));
    EXPECT_EQ(entries[2].value, (std::variant<int, std::string>("first")));
}

// The value column takes any kind, so other tools can put in what an int or a string cannot hold.
TEST_F(PrefsStoreTest, DoesNotMisreadValuesOtherToolsWrote) {
    OpenQuietly(PrefsFile())->SetInt("kept", 1);
    RunSql(PrefsFile(),
           "INSERT INTO prefs VALUES('huge', 1099511627776), ('real', 1.5), ('blob', x'00ff'),"
           " ('tiny', -2147483649)");

    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    for (const char* key : {"huge", "real", "blob", "tiny"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->GetInt(key, -7), -7);
        EXPECT_EQ(store->GetString(key, "none"), "none");
    }
    ASSERT_EQ(store->List().size(), 1u);
    EXPECT_EQ(store->List()[0].key, "kept");
}

TEST_F(PrefsStoreTest, CreatesMissingFoldersAndRemembersTheFile) {
    const fs::path nested = folder / "a" / "b" / "prefs.db";
    std::unique_ptr<PrefsStore> store = OpenQuietly(nested);
    store->SetInt("x", 1);
    EXPECT_EQ(store->File(), nested);
    EXPECT_TRUE(fs::exists(nested));
    EXPECT_TRUE(PrefsStore::InMemory()->File().empty());
}

// A copy of the files taken while the store is open is what a power cut leaves behind.
TEST_F(PrefsStoreTest, EverySetIsOnDiskWhenItReturns) {
    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    store->SetInt("laps", 5);
    store->SetString("driver", "Ann");
    store->SetInt("laps", 6);

    const fs::path crashed = folder / "crashed";
    fs::create_directories(crashed);
    ASSERT_GT(fs::file_size(WithSuffix(PrefsFile(), "-wal")), 0u)
        << "the writes should still be in the -wal";
    fs::copy_file(PrefsFile(), crashed / "prefs.db");
    fs::copy_file(WithSuffix(PrefsFile(), "-wal"), crashed / "prefs.db-wal");

    std::unique_ptr<PrefsStore> recovered = OpenQuietly(crashed / "prefs.db");
    EXPECT_EQ(recovered->GetInt("laps"), 6);
    EXPECT_EQ(recovered->GetString("driver"), "Ann");
}

TEST_F(PrefsStoreTest, AWriteToAFileDeletedUnderneathThrows) {
    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    store->SetInt("laps", 5);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(WithSuffix(PrefsFile(), suffix));
    }
    try {
        store->SetInt("laps", 6);
        FAIL() << "the write went to a deleted file without an error";
    } catch (const PrefsError& error) {
        EXPECT_THAT(error.what(), HasSubstr(PrefsFile().string()));
        EXPECT_THAT(error.what(), HasSubstr("\"laps\""));
        EXPECT_EQ(error.File(), PrefsFile());
    }
}

// Lowers this process's file size limit, which makes writes fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit lowered = previous;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(PrefsStoreTest, AFailedWriteThrowsAndKeepsTheOldValue) {
    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    store->SetString("replay", "short");
    {
        const FileSizeLimit limit(256 * 1024);
        try {
            store->SetString("replay", std::string(1024 * 1024, 'r'));
            FAIL() << "a write past the size limit reported success";
        } catch (const PrefsError& error) {
            EXPECT_THAT(error.what(), HasSubstr(PrefsFile().string()));
            EXPECT_THAT(error.what(), HasSubstr("\"replay\""));
        }
    }
    EXPECT_EQ(store->GetString("replay"), "short");
    store->SetInt("after", 1);
    store.reset();
    EXPECT_EQ(OpenQuietly(PrefsFile())->GetString("replay"), "short");
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

void MakeTruncatedStore(const fs::path& file) {
    {
        std::ostringstream ignored;
        std::unique_ptr<PrefsStore> store = PrefsStore::Open(file, ignored);
        for (int i = 0; i < 200; ++i) {
            store->SetString("key " + std::to_string(i), std::string(200, 'v'));
        }
    }
    const auto size = fs::file_size(file);
    ASSERT_GT(size, 8u * 4096u) << "too small to lose pages";
    fs::resize_file(file, size / 2);
}

const Damage Damages[] = {
    {"garbage",
     [](const fs::path& file) { WriteBytes(file, std::string(3000, '\x5a') + "not a database"); },
     "not a database"},
    {"truncated store", MakeTruncatedStore, "malformed"},
    {"foreign schema",
     [](const fs::path& file) {
         RunSql(
             file,
             "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('ann', 10);");
     },
     "table scores"},
    {"foreign schema with a -wal",
     [](const fs::path& file) {
         RunSql(file,
                "PRAGMA journal_mode = WAL; CREATE TABLE scores(name TEXT, points INT);"
                "INSERT INTO scores VALUES('ann', 10);",
                true);
     },
     "table scores"},
    {"prefs table that is not strict",
     [](const fs::path& file) {
         RunSql(file,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL); PRAGMA "
                "user_version = 1;");
     },
     "table prefs"},
    {"newer schema version",
     [](const fs::path& file) {
         OpenQuietly(file)->SetInt("x", 1);
         RunSql(file, "PRAGMA user_version = 2;");
     },
     "newer build"},
};

TEST_F(PrefsStoreTest, MovesADamagedFileAsideWhole) {
    for (const Damage& damage : Damages) {
        SCOPED_TRACE(damage.name);
        const fs::path caseFolder = folder / damage.name;
        fs::create_directories(caseFolder);
        const fs::path file = caseFolder / "prefs.db";
        damage.make(file);
        const std::string mainBytes = ReadBytes(file);
        const bool hadWal = fs::exists(WithSuffix(file, "-wal"));
        const std::string walBytes = hadWal ? ReadBytes(WithSuffix(file, "-wal")) : "";

        std::ostringstream report;
        std::unique_ptr<PrefsStore> store = PrefsStore::Open(file, report);

        const fs::path aside = WithSuffix(file, ".damaged-1");
        EXPECT_EQ(CountLines(report.str()), 1) << report.str();
        EXPECT_THAT(report.str(), HasSubstr(file.string() + " "));
        EXPECT_THAT(report.str(), HasSubstr(aside.string()));
        EXPECT_THAT(report.str(), HasSubstr(damage.reason));
        EXPECT_EQ(ReadBytes(aside), mainBytes);
        EXPECT_EQ(fs::exists(WithSuffix(aside, "-wal")), hadWal);
        if (hadWal) {
            EXPECT_EQ(ReadBytes(WithSuffix(aside, "-wal")), walBytes);
        }

        EXPECT_TRUE(store->List().empty());
        store->SetInt("fresh", 1);
        store.reset();
        EXPECT_EQ(OpenQuietly(file)->GetInt("fresh"), 1);
    }
}

TEST_F(PrefsStoreTest, NeverOverwritesAnEarlierDamagedCopy) {
    WriteBytes(WithSuffix(PrefsFile(), ".damaged-1"), "first damage");
    WriteBytes(WithSuffix(PrefsFile(), ".damaged-2-wal"), "its wal");
    WriteBytes(PrefsFile(), "second damage, long enough to be looked at as a database header.....");

    std::ostringstream report;
    PrefsStore::Open(PrefsFile(), report)->SetInt("fresh", 1);

    EXPECT_THAT(report.str(), HasSubstr(WithSuffix(PrefsFile(), ".damaged-3").string()));
    EXPECT_EQ(ReadBytes(WithSuffix(PrefsFile(), ".damaged-1")), "first damage");
    EXPECT_EQ(ReadBytes(WithSuffix(PrefsFile(), ".damaged-2-wal")), "its wal");
    EXPECT_FALSE(fs::exists(WithSuffix(PrefsFile(), ".damaged-2")));
    EXPECT_THAT(ReadBytes(WithSuffix(PrefsFile(), ".damaged-3")), HasSubstr("second damage"));
}

}  // namespace
}  // namespace crumple::platform
