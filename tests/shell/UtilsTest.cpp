/*
 * Calls the Utils component's actions and checks what reaches the rest of the game: scene changes,
 * started processes, analytics events, the quit request and the colours of interface elements.
 * Requests to the system end up in a recording launcher, so a test reads the command that would
 * have run. Delayed scene changes are timed by counting frames of 1/60 s and noticed when the
 * fixture's FirstLoad object disappears.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/app/AnalyticsSink.h"
#include "platform/app/ProcessLauncher.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "shell/Utils.h"

namespace crumple::testing {
namespace {

class UtilsTest : public ::testing::Test, public ShellFixture {
protected:
    shell::Utils& Utils() { return *game.Scene().Find("Shell")->GetComponent<shell::Utils>(); }
    /// What the game asked the system to start; tests never start a real process.
    const std::vector<std::vector<std::string>>& Started() {
        // The cast is unchecked and relies on the test application's launcher being a
        // RecordingLauncher.
        return static_cast<platform::RecordingLauncher&>(game.app.Launcher()).calls;
    }
};

struct RecordingAnalytics : platform::AnalyticsSink {
    // Stores its own string, because the view may not outlive the call.
    void CustomEvent(std::string_view name) override { events.emplace_back(name); }
    std::vector<std::string> events;
};

TEST_F(UtilsTest, ASceneChangeAskedForWhilePausedComesAfterTwoPointOneSecondsOfNormalTime) {
    Utils().TimeScale(0);
    Frames(10);
    Utils().LoadScene("Menu");
    // The scale returns to 1 with the request itself, before the wait has begun to run.
    EXPECT_EQ(game.app.Time().timeScale, 1);
    Frames(125);  // 2.083 s
    EXPECT_FALSE(Reloaded());
    // 127 frames make 2.117 s, just past the 2.1 s that 125 frames fall short of.
    Frames(2);
    EXPECT_TRUE(Reloaded());
}

TEST_F(UtilsTest, ASceneChangeIsDroppedWhenItsObjectGoesAwayDuringTheWait) {
    Utils().LoadScene("Menu");
    Frames(60);
    game.Scene().Find("Shell")->SetActive(false);
    // Three seconds after the request in all, well past the wait, so the change was dropped and is
    // not merely late.
    Frames(120);
    EXPECT_FALSE(Reloaded());
}

TEST_F(UtilsTest, AskingForARewardedVideoWithoutAnAdManagerDoesNothing) {
    Utils().ShowAdsReward(3);
    // 200 frames are 3.3 s, long enough to show up a delayed scene change as well as an immediate
    // one.
    Frames(200);
    EXPECT_FALSE(Reloaded());
    EXPECT_EQ(game.app.Time().timeScale, 1);
}

TEST_F(UtilsTest, OnlyWebAddressesReachTheBrowserEachAsOneArgument) {
    // Besides other schemes, the list has an address hidden behind an option, one with no host, an
    // empty one, one with a line break and a bare program name.
    const std::string refused[] = {"file:///etc/passwd",
                                   "javascript:alert(1)",
                                   "ftp://a.example/",
                                   "-e https://a.example/",
                                   "https://",
                                   "",
                                   "https://a.example/\nrm -rf ~",
                                   "xdg-open"};
    for (const std::string& url : refused) {
        Utils().OpenUrl(url);
        EXPECT_TRUE(Started().empty()) << url;
    }
    EXPECT_TRUE(game.log->Contains("refused to open \"file:///etc/passwd\""));
    // The newline is escaped, so the refusal stays one log line.
    EXPECT_TRUE(game.log->Contains("refused to open \"https://a.example/\\x0arm -rf ~\""));

    // Quotes, spaces and shell characters must arrive unchanged within one argument, and a scheme
    // in capitals is accepted as it stands.
    const std::string accepted[] = {"https://a.example/it's a; $(rm -rf ~) `x` | y",
                                    "HTTP://A.EXAMPLE/"};
    for (const std::string& url : accepted)
        Utils().OpenUrl(url);
    // Stops the test on a wrong count, since the loop below indexes both entries.
    ASSERT_EQ(Started().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(Started()[i], (std::vector<std::string>{"xdg-open", accepted[i]}));
}

TEST_F(UtilsTest, RatingOpensTheStorePageOfThisApplication) {
    Utils().RateGame();
    ASSERT_EQ(Started().size(), 1u);
    const std::string& address = Started()[0].at(1);
    EXPECT_EQ(address, std::string(shell::Utils::StorePageAddress) + game.app.ApplicationId());
    EXPECT_NE(address.find("?id=" + game.app.ApplicationId()), std::string::npos);
    // With an empty id both checks above would still hold, for an address that names no
    // application.
    EXPECT_FALSE(game.app.ApplicationId().empty());
}

TEST_F(UtilsTest, AnalyticsAndQuitReachTheApplication) {
    auto sink = std::make_unique<RecordingAnalytics>();
    // Taken before the move: the application then owns the sink, and the reference stays good for
    // as long as it keeps it.
    RecordingAnalytics& events = *sink;
    game.app.SetAnalytics(std::move(sink));
    Utils().Analytics("Opened Garage");
    EXPECT_EQ(events.events, std::vector<std::string>{"Opened Garage"});

    EXPECT_FALSE(game.app.QuitRequested());
    Utils().Quit();
    EXPECT_TRUE(game.app.QuitRequested());
}

TEST_F(UtilsTest, HidingTheInterfaceTwiceLeavesEveryShownElementWhiteAtThreeQuarters) {
    auto& canvas = *game.Scene().Find("Canvas");
    auto& logo = game.Scene().CreateObject("Logo", &canvas.GetTransform());
    auto& image = logo.AddComponent<platform::Image>();
    image.color = {1, 0, 0, 1};
    auto& raw = game.Scene()
                    .CreateObject("Picture", &canvas.GetTransform())
                    .AddComponent<platform::RawImage>();
    // Half transparent at the start, to show that alpha is overwritten along with the tint.
    raw.color = {0, 0, 1, 0.5f};
    auto& text =
        game.Scene().CreateObject("Label", &canvas.GetTransform()).AddComponent<platform::Text>();
    text.color = {0, 1, 0, 1};
    // Elements that are not shown keep their colour.
    auto& hidden = game.Scene().CreateObject("Hidden", &canvas.GetTransform());
    auto& hiddenText = hidden.AddComponent<platform::Text>();
    hiddenText.color = {0, 0, 0, 1};
    hidden.SetActive(false);

    Utils().GuiOff();
    EXPECT_TRUE(Utils().hide);
    for (platform::Color c : {image.color, raw.color, text.color})
        EXPECT_EQ(c, (platform::Color{1, 1, 1, shell::Utils::HiddenAlpha}));

    // The second call switches the alpha back but not the colours: red, blue and green all stay
    // white.
    Utils().GuiOff();
    EXPECT_FALSE(Utils().hide);
    for (platform::Color c : {image.color, raw.color, text.color})
        EXPECT_EQ(c, (platform::Color{1, 1, 1, shell::Utils::ShownAlpha}));
    // An inactive element is passed over by both calls, so its black is untouched.
    EXPECT_EQ(hiddenText.color, (platform::Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace crumple::testing
