/*
 * Checks how a wallet loads, changes and saves its coins, and the digest stored beside them. The
 * prefs hold the count under "money" and its tag under Utilities::moneyVerifyField; a wallet reads
 * them when its first frame runs and writes both on a change. Tests therefore fill the prefs
 * first, create the wallet, run one frame, and only then look at the count, the text and the
 * store. The Utilities tests hold the digest itself to its format and to fixed answers.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <optional>

#include "garage/PlayerMoney.h"
#include "garage/Utilities.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Text.h"
#include "support/TestApp.h"

namespace crumple::garage {
namespace {

using crumple::testing::TestApp;

/// A scene with one wallet and its coin text, as the garage and the arena hold them.
class PlayerMoneyTest : public ::testing::Test {
protected:
    // Adds a wallet to the shared scene and runs the frame in which it loads, so prefs must be set
    // before the call, and the wallet's fields before that frame. Repeated calls leave earlier
    // wallets in place; each new one reads what the prefs hold by then.
    PlayerMoney& MakeWallet(bool withSound = false, std::string clickSound = "coin_bay") {
        auto& hud = app.Scene().CreateObject("Coins");
        auto& text = hud.AddComponent<platform::Text>();
        auto& wallet = app.Scene().CreateObject("Wallet").AddComponent<PlayerMoney>();
        wallet.moneyTxt = text;
        wallet.withSound = withSound;
        wallet.clickSound = std::move(clickSound);
        app.Frames(1);  // the wallet loads before its first frame
        return wallet;
    }
    std::string ShownText(const PlayerMoney& wallet) { return wallet.moneyTxt->text; }
    std::string StoredTag() { return app.Prefs().GetString(Utilities::moneyVerifyField); }

    TestApp app;
};

TEST_F(PlayerMoneyTest, FirstLaunchShows5000AndSavesTheFirstChangeWithItsTag) {
    auto& wallet = MakeWallet();
    EXPECT_EQ(wallet.GetMoney(), 5000);
    EXPECT_EQ(ShownText(wallet), "5000");
    EXPECT_FALSE(app.Prefs().HasKey("money"));  // nothing is written until the first change

    // The first change starts from the unsaved 5000, so the stored count becomes 5000 + 1000 =
    // 6000. The second argument asks for the coin sound.
    wallet.AddMoney(1000, false);
    EXPECT_EQ(app.Prefs().GetInt("money"), 6000);
    EXPECT_EQ(StoredTag(), Utilities::Md5Sum("6000"));
    EXPECT_EQ(ShownText(wallet), "6000");
}

TEST_F(PlayerMoneyTest, TheCountSaturatesAtTheIntRangeInsteadOfWrapping) {
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    struct Case {
        int start;
        int add;
        int expected;
    };
    // 2147483000 + 10000 would be 2147493000, past the top of int, so the count stops at Max. The
    // last two cases show that sums within range stay exact: Max + Min is -1.
    for (Case c :
         {Case{2147483000, 10000, Max}, Case{Max, Max, Max}, Case{-2147483000, -10000, Min},
          Case{Min, Min, Min}, Case{Max, Min, -1}, Case{Max, -1, Max - 1}}) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        app.Prefs().SetInt("money", c.start);
        // Without the fitting tag the wallet would start from 0 instead of c.start.
        app.Prefs().SetString(Utilities::moneyVerifyField,
                              Utilities::Md5Sum(std::to_string(c.start)));
        auto& wallet = MakeWallet();
        ASSERT_EQ(wallet.GetMoney(), c.start);
        wallet.AddMoney(c.add, false);
        EXPECT_EQ(wallet.GetMoney(), c.expected);
        EXPECT_EQ(app.Prefs().GetInt("money"), c.expected);
        EXPECT_EQ(StoredTag(), Utilities::Md5Sum(std::to_string(c.expected)));
        EXPECT_EQ(ShownText(wallet), std::to_string(c.expected));
    }
}

TEST_F(PlayerMoneyTest, ACountWithoutItsTagIsResetToZeroAndSavedWithAFreshTag) {
    // The right digest in the other letter case: tags are compared exactly, so this one counts as
    // a mismatch.
    std::string upperCase = Utilities::Md5Sum("9999");
    for (char& ch : upperCase)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    struct Case {
        const char* name;
        std::optional<std::string> tag;
    };
    const Case cases[] = {
        {"tag of another value", Utilities::Md5Sum("100")},
        {"no tag at all", std::nullopt},
        {"unsalted digest", "fa246d0262c3925617b0c72bb20eeb1d"},  // plain MD5 of "9999"
        {"upper-case copy of the right tag", upperCase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty store, as the one before ended with a valid count and tag
        // saved.
        TestApp fresh;
        fresh.Prefs().SetInt("money", 9999);
        if (c.tag)
            fresh.Prefs().SetString(Utilities::moneyVerifyField, *c.tag);

        auto& wallet = fresh.Scene().CreateObject("Wallet").AddComponent<PlayerMoney>();
        fresh.Frames(1);
        EXPECT_EQ(wallet.GetMoney(), 0);
        // The fallback of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(fresh.Prefs().GetInt("money", -1), 0);
        EXPECT_EQ(fresh.Prefs().GetString(Utilities::moneyVerifyField), Utilities::Md5Sum("0"));
    }
}

TEST_F(PlayerMoneyTest, AMatchingTagIsAcceptedAndATagWithoutACountChangesNothing) {
    app.Prefs().SetInt("money", 1234);
    app.Prefs().SetString(Utilities::moneyVerifyField, Utilities::Md5Sum("1234"));
    EXPECT_EQ(MakeWallet().GetMoney(), 1234);

    // A tag on its own is treated like a first launch: the wallet starts at 5000 and leaves the
    // stored tag as it is.
    TestApp other;
    other.Prefs().SetString(Utilities::moneyVerifyField, "whatever");
    auto& wallet = other.Scene().CreateObject("Wallet").AddComponent<PlayerMoney>();
    other.Frames(1);
    EXPECT_EQ(wallet.GetMoney(), 5000);
    EXPECT_FALSE(other.Prefs().HasKey("money"));
    EXPECT_EQ(other.Prefs().GetString(Utilities::moneyVerifyField), "whatever");
}

TEST_F(PlayerMoneyTest, ACountMayGoNegativeAndIsTaggedWithItsMinusSign) {
    auto& wallet = MakeWallet();
    // 5000 - 4900 leaves 100, and taking 200 more gives -100: the count has no floor at zero.
    wallet.AddMoney(-4900, false);
    wallet.AddMoney(-200, false);
    EXPECT_EQ(wallet.GetMoney(), -100);
    EXPECT_EQ(app.Prefs().GetInt("money"), -100);
    EXPECT_EQ(StoredTag(), Utilities::Md5Sum("-100"));
    EXPECT_EQ(ShownText(wallet), "-100");

    // The next scene's wallet accepts what this one saved.
    auto& next = app.Scene().CreateObject("NextWallet").AddComponent<PlayerMoney>();
    app.Frames(1);
    EXPECT_EQ(next.GetMoney(), -100);
}

TEST_F(PlayerMoneyTest, CoinSoundPlaysOnlyWhenAskedAndWhenTheWalletHasOne) {
    auto& wallet = MakeWallet(true);
    // The withSound field decides whether the wallet gets an AudioSource when it loads, and the
    // flag of AddMoney decides whether that source plays. A sound needs both, as well as a clip
    // that was found.
    auto* source = wallet.Object().GetComponent<platform::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_EQ(source->PlayCount(), 0);

    wallet.AddMoney(10, false);
    EXPECT_EQ(source->PlayCount(), 0);
    wallet.AddMoney(10, true);
    EXPECT_EQ(source->PlayCount(), 1);

    auto& silent = MakeWallet(false);
    silent.AddMoney(10, true);
    EXPECT_EQ(silent.Object().GetComponent<platform::AudioSource>(), nullptr);

    auto& missing = MakeWallet(true, "no_such_sound");
    auto* empty = missing.Object().GetComponent<platform::AudioSource>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->clip, nullptr);
    missing.AddMoney(10, true);  // a source without a clip plays nothing and breaks nothing
}

TEST(UtilitiesTest, Md5SumIsSaltedAndAlways32LowercaseHexDigits) {
    // Covers the empty text, a minus sign, characters beyond ASCII and a long input. The length
    // stays 32, two hex digits for each of the 16 bytes of an MD5 digest.
    for (const std::string& text : std::vector<std::string>{"", "0", "-100", "2147483647",
                                                            "Üñíçødé €", std::string(1000, 'x')}) {
        std::string sum = Utilities::Md5Sum(text);
        ASSERT_EQ(sum.size(), 32u) << text;
        for (char c : sum)
            EXPECT_TRUE(std::isdigit(c) || (c >= 'a' && c <= 'f')) << sum;
    }
    EXPECT_NE(Utilities::Md5Sum("100"), Utilities::Md5Sum("1000"));
    EXPECT_NE(Utilities::Md5Sum(""),
              "d41d8cd98f00b204e9800998ecf8427e");  // the unsalted empty digest
    EXPECT_EQ(std::string(Utilities::moneyVerifyField).size(), 10u);
    EXPECT_EQ(std::string(Utilities::randomString).size(), 10u);
}

TEST(UtilitiesTest, TheTagIsTheMd5OfTheCountsDecimalTextFollowedByTheSalt) {
    // Worked out apart from the game, with `printf '%s' '6000p4Lw8ZcN3e' | md5sum` and the
    // like, for the build's default salt. Every saved wallet carries such a tag: another order,
    // another way of writing the count or another digest would reset them all to 0.
    if (std::string(Utilities::randomString) != "p4Lw8ZcN3e")
        GTEST_SKIP() << "these known answers hold for the default salt only";
    struct Case {
        int count;
        const char* tag;
    };
    const Case cases[] = {
        {0, "1e684c49458179dcd88d4604ef14bf5c"},
        {6000, "841af33de4ff9b2c266ee0828f5d9862"},
        {-100, "75a2a52266d802365c9eb7e125691ec0"},
        {2147483647, "7a6bba7d6ff1e15c3f7ab5dd58c1f77c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Utilities::Md5Sum(std::to_string(c.count)), c.tag);
        // What the wallet saves, and what it accepts on the next launch.
        TestApp app;
        auto& wallet = app.Scene().CreateObject("Wallet").AddComponent<PlayerMoney>();
        app.Frames(1);
        // Brings a new wallet from its first 5000 to the wanted count: 6000 needs +1000 and -100
        // needs -5100. The differences for these counts all fit in an int.
        wallet.AddMoney(c.count - wallet.GetMoney(), false);
        EXPECT_EQ(app.Prefs().GetString(Utilities::moneyVerifyField), c.tag);
        // The second app gets count and tag by hand, so loading is checked against the fixed tag
        // and not against what the first wallet wrote.
        TestApp next;
        next.Prefs().SetInt("money", c.count);
        next.Prefs().SetString(Utilities::moneyVerifyField, c.tag);
        auto& loaded = next.Scene().CreateObject("Wallet").AddComponent<PlayerMoney>();
        next.Frames(1);
        EXPECT_EQ(loaded.GetMoney(), c.count);
    }
}

}  // namespace
}  // namespace crumple::garage
