/*
 * Checks that sets made inside a transaction reach the file together or not at all. Sets still go
 * through the store while a transaction object is alive; Commit keeps them, and leaving the scope
 * without it drops them. What an inner transaction commits stays provisional until the outermost
 * one commits, and a failed write cancels everything. The last test is about what error messages
 * may reveal of a key.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "PrefsTestFiles.h"
#include "platform/prefs/PrefsStore.h"

namespace crumple::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using PrefsTransactionTest = PrefsFileTest;
using Transaction = PrefsStore::Transaction;

TEST_F(PrefsTransactionTest, SetsReachTheFileTogetherWhenItCommits) {
    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    // A second store on the same file sees only committed data, so it shows whether a set has left
    // the transaction early.
    std::unique_ptr<PrefsStore> otherGame = OpenQuietly(PrefsFile());
    Transaction transaction(*store);
    store->SetInt("money", 6000);
    store->SetString("tag", "of 6000");
    EXPECT_EQ(store->GetInt("money"), 6000) << "the transaction reads its own sets";
    EXPECT_FALSE(otherGame->HasKey("money")) << "a set escaped before the commit";

    transaction.Commit();
    EXPECT_EQ(otherGame->GetInt("money"), 6000);
    EXPECT_EQ(otherGame->GetString("tag"), "of 6000");
    // A transaction can be committed once; a repeated call is an error and is not quietly ignored.
    EXPECT_THROW(transaction.Commit(), PrefsError);
}

TEST_F(PrefsTransactionTest, ATransactionLeftWithoutCommitKeepsNothing) {
    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    store->SetInt("money", 100);
    try {
        Transaction transaction(*store);
        store->SetInt("money", 6000);
        store->SetString("tag", "of 6000");
        // Leaving the block by exception destroys the transaction before the handler runs, and
        // that is what undoes both sets.
        throw std::runtime_error("the purchase failed halfway");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(store->GetInt("money"), 100);
    EXPECT_FALSE(store->HasKey("tag"));
    store->SetInt("after", 1);  // the store is not left inside the dropped transaction
    store.reset();
    std::unique_ptr<PrefsStore> reopened = OpenQuietly(PrefsFile());
    EXPECT_EQ(reopened->GetInt("money"), 100);
    EXPECT_FALSE(reopened->HasKey("tag"));
    EXPECT_EQ(reopened->GetInt("after"), 1);
}

TEST_F(PrefsTransactionTest, InnerTransactionsCommitIntoTheOuterOne) {
    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    {
        Transaction purchase(*store);
        store->SetInt("Car1Open", 1);
        {
            Transaction payment(*store);
            store->SetInt("money", 10);
            payment.Commit();
        }
        {
            // Ends without a commit, so its own set is undone while those of purchase and payment
            // stand.
            Transaction dropped(*store);
            store->SetInt("SelectedCarIndex", 1);
        }
        purchase.Commit();
    }
    EXPECT_EQ(store->GetInt("Car1Open"), 1);
    EXPECT_EQ(store->GetInt("money"), 10);
    EXPECT_FALSE(store->HasKey("SelectedCarIndex"));

    {
        Transaction purchase(*store);
        // Declared last and so destroyed first. It is committed, but purchase is not, so the 0 is
        // undone along with the outer transaction and the earlier 10 remains.
        Transaction payment(*store);
        store->SetInt("money", 0);
        payment.Commit();
    }
    EXPECT_EQ(store->GetInt("money"), 10) << "an inner commit outlived its outer transaction";
}

TEST_F(PrefsTransactionTest, AFailedWriteCancelsTheWholeTransaction) {
    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    store->SetString("replay", "short");
    {
        const FileSizeLimit limit(256 * 1024);
        try {
            Transaction transaction(*store);
            // Small enough to fit under the limit by itself, so its absence after reopening shows
            // that the later failure also cancelled the sets before it.
            store->SetString("title", "Replay of the final");
            store->SetString("replay", std::string(1024 * 1024, 'r'));
            store->SetInt("length", 1024 * 1024);
            transaction.Commit();
            FAIL() << "a transaction past the size limit reported success";
        } catch (const PrefsError& error) {
            // The test does not settle which of the calls above throws, so it asks only for the
            // file's name and not for a key.
            EXPECT_THAT(error.what(), HasSubstr(PrefsFile().string()));
        }
    }
    store.reset();
    std::unique_ptr<PrefsStore> reopened = OpenQuietly(PrefsFile());
    EXPECT_EQ(reopened->GetString("replay"), "short");
    EXPECT_FALSE(reopened->HasKey("title"));
    EXPECT_FALSE(reopened->HasKey("length"));
}

TEST_F(PrefsTransactionTest, MessagesNeverNameAHiddenKeyAndEscapeTheOthers) {
    std::unique_ptr<PrefsStore> store = OpenQuietly(PrefsFile());
    store->HideKey("k7Qm3secret");
    store->SetString("k7Qm3secret", "tag");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // With the files gone, the next sets must fail, which is how the test obtains the two
        // messages it compares.
        fs::remove(WithSuffix(PrefsFile(), suffix));
    }
    const std::string hidden = [&] {
        try {
            store->SetString("k7Qm3secret", "another tag");
        } catch (const PrefsError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    }();
    EXPECT_THAT(hidden, HasSubstr("cannot save a hidden key"));
    EXPECT_THAT(hidden, Not(HasSubstr("k7Qm3secret")));

    const std::string shown = [&] {
        try {
            // Printed raw, these bytes would start a terminal control sequence. The key is not
            // hidden, so the message must name it, with the control bytes spelled out as \x1b and
            // \x07.
            store->SetInt("\x1b]0;owned\x07", 1);
        } catch (const PrefsError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    }();
    EXPECT_THAT(shown, HasSubstr("cannot save \"\\x1b]0;owned\\x07\""));
}

}  // namespace
}  // namespace crumple::platform
