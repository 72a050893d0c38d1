/*
 * Checks what a store promises its callers: values come back exactly, a key holds either an int or
 * a string, and a set is on disk when it returns or else throws. Tests about values alone use a
 * store in memory, while those about lasting data open the file a second time, so that nothing
 * passes just because the first store remembers it. Others go around the store with raw SQL, or
 * copy and delete its files, to see how it copes.
 */
#include "platform/prefs/PrefsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "PrefsTestFiles.h"

namespace crumple::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using PrefsStoreTest = PrefsFileTest;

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
        // Each text serves as key and value. The one with a NUL is built with its length of 10, so
        // code that treats it as a C string would stop after three characters and fail the
        // comparison below.
        for (const std::string& text : texts) {
            store->SetString(text, text);
        }
        // An empty string_view may point nowhere; it is still the empty string, not a missing
        // value.
        store->SetString(std::string_view{}, std::string_view{});
    }
    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    for (int value : ints) {
        // The default 7 is not among the ints, so a lost value cannot pass unnoticed.
        EXPECT_EQ(store->GetInt("int " + std::to_string(value), 7), value);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_TRUE(store->HasKey(text));
        EXPECT_EQ(store->GetString(text, "default"), text);
    }
    // The empty string_view was saved under the same key as the "" in texts, so it replaced that
    // entry instead of adding one: 7 ints and 8 texts make 15.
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

    // HasKey asks about the key alone, so it is true even where the getter for the other kind has
    // to return its default. Nothing is converted between kinds.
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
    // The string took the int's place. If each kind had a row of its own, the old 8 would still be
    // found here.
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
    // The order is that of the bytes, not of an alphabet: "B" is 0x42, "a" is 0x61, and the umlaut
    // starts with 0xc3, above all of ASCII. The empty key sorts before everything.
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "b", "\xc3\xa4"}));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[1].value, (std::variant<int, std::string>(-2)));
    EXPECT_EQ(entries[2].value, (std::variant<int, std::string>("first")));
}

// The value column takes any kind, so other tools can put in what an int or a string cannot hold.
TEST_F(PrefsStoreTest, DoesNotMisreadValuesOtherToolsWrote) {
    OpenQuietly(PrefsFile())->SetInt("kept", 1);
    // 1099511627776 is 2^40 and -2147483649 is one below INT_MIN. Cut to 32 bits they would read
    // as 0 and 2147483647, believable but wrong, so the getter must return its default instead.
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
    // Such rows are visible to HasKey but left out of the list, whose values are either an int or
    // a string.
    ASSERT_EQ(store->List().size(), 1u);
    EXPECT_EQ(store->List()[0].key, "kept");
}

TEST_F(PrefsStoreTest, CreatesMissingFoldersAndRemembersTheFile) {
    // Two levels are missing, so creating just the last folder would not be enough.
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
    // If the log were empty, the copy would only show that the main file is complete, and the
    // recovery below would go untested.
    ASSERT_GT(fs::file_size(WithSuffix(PrefsFile(), "-wal")), 0u)
        << "the writes should still be in the -wal";
    fs::copy_file(PrefsFile(), crashed / "prefs.db");
    // The -shm is not copied, because it is only an index into the log and SQLite rebuilds it. The
    // log must keep the name of its database plus -wal or it would not be found.
    fs::copy_file(WithSuffix(PrefsFile(), "-wal"), crashed / "prefs.db-wal");

    std::unique_ptr<PrefsStore> recovered = OpenQuietly(crashed / "prefs.db");
    EXPECT_EQ(recovered->GetInt("laps"), 6);
    EXPECT_EQ(recovered->GetString("driver"), "Ann");
}

TEST_F(PrefsStoreTest, AWriteToAFileDeletedUnderneathThrows) {
    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    store->SetInt("laps", 5);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // On POSIX systems a deleted file can still be written through handles that are already
        // open. The write could seem to succeed and vanish on close, so the store has to notice
        // that its files are gone.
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

TEST_F(PrefsStoreTest, AFailedWriteThrowsAndKeepsTheOldValue) {
    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    store->SetString("replay", "short");
    {
        // The value below is 1 MiB, four times this limit, so the write has to fail. The limit
        // ends with the block, and the later set runs without it.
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
    // A write that works after the failed one shows that the store is not stuck in a half-finished
    // transaction.
    store->SetInt("after", 1);
    store.reset();
    // Reading through a new store shows that no part of the failed write is picked up from disk.
    EXPECT_EQ(OpenQuietly(PrefsFile())->GetString("replay"), "short");
}

}  // namespace
}  // namespace crumple::platform
