/*
 * Checks what opening a prefs store does with a file it cannot use. A table of damages is run
 * through one test: each entry spoils a file, the test notes what is there, opens the store and
 * then expects either the old data or a fresh store with the old files moved aside under a
 * numbered name. Files that are merely locked or write-protected are good data, so the other tests
 * expect an error that names the cause and leaves them in place. Stores must be closed before
 * their files are spoilt, measured or reopened.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "PrefsTestFiles.h"
#include "platform/core/Printable.h"
#include "platform/prefs/PrefsStore.h"
#include "support/WithoutRoot.h"

namespace crumple::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using PrefsDamageTest = PrefsFileTest;

// Reading this value back is the proof that a store still has its old data.
constexpr int KeptValue = 7;

// The store is a temporary, so it is closed at the end of the statement and the caller may alter
// the file at once.
void MakeStoreWithData(const fs::path& file) {
    OpenQuietly(file)->SetInt("kept", KeptValue);
}

void PatchBytes(const fs::path& file, std::streamoff offset, std::string_view bytes) {
    // Opening for both reading and writing keeps the existing contents; output alone would empty
    // the file.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(offset);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or seek leaves the stream in a failed state, so this one check covers them
    // too.
    ASSERT_TRUE(out) << "cannot patch " << file;
}

void MakeTruncatedStore(const fs::path& file) {
    {
        // The block ends the store's life, so that the file is closed before its size is taken and
        // half of it cut off.
        std::unique_ptr<PrefsStore> store = OpenQuietly(file);
        // The values alone are 200 * 200 = 40000 bytes, more than the 8 pages of 4096 bytes
        // (32768) asked for below.
        for (int i = 0; i < 200; ++i) {
            store->SetString("key " + std::to_string(i), std::string(200, 'v'));
        }
    }
    const auto size = fs::file_size(file);
    ASSERT_GT(size, 8u * 4096u) << "too small to lose pages";
    fs::resize_file(file, size / 2);
}

// A file's bytes, or a folder's entries, to tell that what was moved aside is what was found.
std::string Snapshot(const fs::path& path) {
    // The fixed prefix used for folders keeps an empty folder apart from an empty file. For a
    // folder the names of its entries are compared, not their contents.
    if (!fs::is_directory(path)) {
        return ReadBytes(path);
    }
    std::string entries = "folder:";
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
        entries += " " + entry.path().filename().string();
    }
    return entries;
}

struct Damage {
    const char* name;
    // Gets a path at which nothing exists yet, in a folder that does.
    std::function<void(const fs::path&)> make;
    const char* reason;  ///< what the report gives as the cause; null when the data survives
};

// Each entry pairs a way to spoil the file with a piece of the expected report. Those that need a
// real store make one first and then damage it, so that just one thing is wrong with it.
const Damage Damages[] = {
    {"garbage",
     [](const fs::path& file) { WriteBytes(file, std::string(3000, '\x5a') + "not a database"); },
     "not a database"},
    {"truncated store", MakeTruncatedStore, "malformed"},
    {"schema format number above 4 (header bytes 44-47)",
     [](const fs::path& file) {
         MakeStoreWithData(file);
         // The length is given because the text holds zero bytes, at which a plain literal would
         // end. SQLite keeps header numbers with the high byte first, so these four bytes read as
         // 5.
         PatchBytes(file, 44, std::string("\0\0\0\5", 4));
     },
     "unsupported file format"},
    {"write version above 2 (header byte 18)",
     [](const fs::path& file) {
         MakeStoreWithData(file);
         // SQLite still reads such a file but refuses to write it, so it would be a store that can
         // never save.
         PatchBytes(file, 18, "\3");
     },
     "opens only for reading"},
    {"read version above 2 (header byte 19)",
     [](const fs::path& file) {
         MakeStoreWithData(file);
         // Here SQLite refuses even to read, with the same words as for garbage.
         PatchBytes(file, 19, "\3");
     },
     "not a database"},
    {"a folder in place of the file",
     [](const fs::path& file) {
         fs::create_directories(file);
         // Something inside, to show that the folder is moved with its contents.
         WriteBytes(file / "inside", "kept with it");
     },
     "is a folder, not a file"},
    {"a folder in place of the -wal",
     [](const fs::path& file) {
         MakeStoreWithData(file);
         // The main file is sound here; the folder beside it is what stands in the way. Both must
         // be moved aside together.
         fs::create_directories(WithSuffix(file, "-wal"));
     },
     "has a folder where its -wal should be"},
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
    {"foreign table named with terminal controls and a stray byte",
     [](const fs::path& file) { RunSql(file, "CREATE TABLE \"\x1b[2Jwipe\xff\"(x);"); },
     "table \\x1b[2Jwipe\\xff"},
    {"prefs table that is not strict",
     [](const fs::path& file) {
         // The version number is the right one, so the table's definition is all that differs.
         RunSql(file,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL); PRAGMA "
                "user_version = 1;");
     },
     "table prefs"},
    {"newer schema version",
     [](const fs::path& file) {
         MakeStoreWithData(file);
         RunSql(file, "PRAGMA user_version = 2;");
     },
     "newer build"},
    {"garbage -wal",
     [](const fs::path& file) {
         MakeStoreWithData(file);
         // SQLite ignores a -wal without a valid header, and the kept value is in the main file,
         // so the data survives.
         WriteBytes(WithSuffix(file, "-wal"), std::string(5000, 'w'));
     },
     nullptr},
    {"-wal cut off in the middle of a frame",
     [](const fs::path& file) {
         MakeStoreWithData(file);
         // The last argument must leave the -wal in place, since the next lines measure and cut
         // it. SQLite normally removes it when the last connection closes.
         RunSql(file, "INSERT INTO prefs VALUES('later', 1), ('more', 'text')", true);
         const fs::path wal = WithSuffix(file, "-wal");
         // A -wal is a 32-byte header followed by frames of 24 bytes plus a page. With two frames
         // of 4096-byte pages it has 8272 bytes and is cut at 4136 + 17 = 4153, one byte into the
         // second frame. The kept value does not depend on these frames.
         fs::resize_file(wal, fs::file_size(wal) / 2 + 17);
     },
     nullptr},
};

// Each damage is moved aside whole and replaced by a fresh store, or the store opens with its
// data; the file is never stuck and nothing is ever deleted.
TEST_F(PrefsDamageTest, EveryDamagedStoreIsMovedAsideWholeOrOpensWithItsData) {
    for (const Damage& damage : Damages) {
        SCOPED_TRACE(damage.name);
        // A folder for each case, so that every one starts without earlier copies and the number
        // expected below is 1.
        const fs::path caseFolder = folder / damage.name;
        fs::create_directories(caseFolder);
        const fs::path file = caseFolder / "prefs.db";
        damage.make(file);
        const fs::path wal = WithSuffix(file, "-wal");
        // Taken before the store is opened, because opening may itself change or move the files.
        const std::string mainFound = Snapshot(file);
        const bool hadWal = fs::exists(wal);
        const std::string walFound = hadWal ? Snapshot(wal) : "";
        // Reading a database in WAL mode can make SQLite create a -shm. Noting it now tells one
        // that was found from one made by the look at the file.
        const bool hadShm = fs::exists(WithSuffix(file, "-shm"));

        std::ostringstream report;
        std::unique_ptr<PrefsStore> store = PrefsStore::Open(file, report);
        const fs::path aside = WithSuffix(file, ".damaged-1");

        // The data survives, so there must be no report and no copy.
        if (damage.reason == nullptr) {
            EXPECT_EQ(report.str(), "");
            EXPECT_FALSE(fs::exists(aside));
            EXPECT_EQ(store->GetInt("kept"), KeptValue);
        } else {
            EXPECT_EQ(CountLines(report.str()), 1) << report.str();
            EXPECT_THAT(report.str(), HasSubstr(file.string() + " "));
            EXPECT_THAT(report.str(), HasSubstr(aside.string()));
            EXPECT_THAT(report.str(), HasSubstr(damage.reason));
            // Drops the closing newline, which is a control character itself. The rest must not
            // change when made printable; this matters for the table whose name holds an escape
            // and a stray byte.
            const std::string line = report.str().substr(0, report.str().size() - 1);
            EXPECT_EQ(Printable(line), line) << "the report passes raw bytes to the terminal";
            EXPECT_EQ(Snapshot(aside), mainFound);
            EXPECT_EQ(fs::exists(WithSuffix(aside, "-wal")), hadWal);
            EXPECT_EQ(fs::exists(WithSuffix(aside, "-shm")), hadShm)
                << "the -shm made by reading the file was moved aside with it";
            if (hadWal) {
                EXPECT_EQ(Snapshot(WithSuffix(aside, "-wal")), walFound);
            }
            EXPECT_TRUE(store->List().empty());
        }

        store->SetInt("fresh", 1);
        // Closes the store first, so that the next open reads what was really saved.
        store.reset();
        std::unique_ptr<PrefsStore> reopened = OpenQuietly(file);
        EXPECT_EQ(reopened->GetInt("fresh"), 1);
    }
}

TEST_F(PrefsDamageTest, NeverOverwritesAnEarlierDamagedCopy) {
    WriteBytes(WithSuffix(PrefsFile(), ".damaged-1"), "first damage");
    // Number 2 is taken by a -wal alone. It must be skipped as well, or the new copy would be
    // paired with a -wal that is not its own.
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

// A store held by another process is the player's good data: it stays, and the message says why
// it cannot be used now.
TEST_F(PrefsDamageTest, ABusyStoreIsNeverMovedAndTheMessageSaysWhoHasIt) {
    // Keeps each of the two waits for the lock short.
    constexpr std::chrono::milliseconds ShortWait{20};
    MakeStoreWithData(PrefsFile());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(PrefsFile().c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the locking mode shuts readers out
    // as well.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET "
                           "value = 8 WHERE key = 'kept';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::ostringstream report;
    try {
        PrefsStore::Open(PrefsFile(), report, ShortWait);
        ADD_FAILURE() << "opened a file another process holds exclusively";
    } catch (const PrefsError& error) {
        EXPECT_THAT(error.what(), HasSubstr(PrefsFile().string()));
        EXPECT_THAT(error.what(), HasSubstr("another crumple is using it"));
    }
    sqlite3_close(other);  // rolls the other process's change back

    // A writer in the middle of a write lets the store open, and a set that waits too long says
    // the same.
    ASSERT_EQ(sqlite3_open(PrefsFile().c_str(), &other), SQLITE_OK);
    // This takes the right to write but leaves reading open, so the store opens and sees the last
    // committed value, 7 and not 9.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE prefs SET value = 9 WHERE key = 'kept';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(PrefsFile(), report, ShortWait);
    EXPECT_EQ(store->GetInt("kept"), KeptValue);
    try {
        store->SetInt("kept", 10);
        ADD_FAILURE() << "saved over another process's write";
    } catch (const PrefsError& error) {
        // The message names the key, so the player learns which setting was not saved.
        EXPECT_THAT(error.what(), HasSubstr("cannot save \"kept\": another crumple is using it"));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same store object must be able to save again once the lock is gone, without being
    // reopened.
    store->SetInt("kept", 11);
    EXPECT_EQ(report.str(), "");
    EXPECT_FALSE(fs::exists(WithSuffix(PrefsFile(), ".damaged-1")));
}

// What opening `file` says to a player who may not write there.
std::string MessageWithoutWriteAccess(const fs::path& file) {
    // Root is not bound by permission bits, so the open would succeed if the tests run as root.
    return crumple::testing::RunWithoutRoot([&file] {
        try {
            std::ostringstream report;
            PrefsStore::Open(file, report);
            // Returned as text, so that an open that wrongly succeeds fails the caller's check and
            // shows what was reported.
            return "opened without an error, reporting: " + report.str();
        } catch (const PrefsError& error) {
            return std::string(error.what());
        }
    });
}

TEST_F(PrefsDamageTest, AReadOnlyFolderOrFileIsNeverMovedAndTheMessageSaysSo) {
    MakeStoreWithData(PrefsFile());

    ::chmod(folder.c_str(), 0555);
    // The file itself may still be written, but no new file, such as a journal, can be created
    // beside it.
    const std::string folderMessage = MessageWithoutWriteAccess(PrefsFile());
    EXPECT_THAT(folderMessage, HasSubstr("the data folder " + folder.string() + " is read-only"));

    ::chmod(folder.c_str(), 0777);
    ::chmod(PrefsFile().c_str(), 0444);
    // The folder is open to everyone now, so the file's own mode is the one obstacle left.
    const std::string fileMessage = MessageWithoutWriteAccess(PrefsFile());
    EXPECT_THAT(fileMessage, HasSubstr(": the file is read-only, so the game cannot save to it"));

    ::chmod(folder.c_str(), 0755);
    ::chmod(PrefsFile().c_str(), 0644);
    for (const std::string& message : {folderMessage, fileMessage}) {
        // These are SQLite's own words for the failure; the player should get the explanation
        // instead.
        EXPECT_THAT(message, Not(HasSubstr("attempt to write")));
    }
    EXPECT_FALSE(fs::exists(WithSuffix(PrefsFile(), ".damaged-1")));
    // With the permissions given back, the store in its old place must still open with its data.
    EXPECT_EQ(OpenQuietly(PrefsFile())->GetInt("kept"), KeptValue);
}

}  // namespace
}  // namespace crumple::platform
