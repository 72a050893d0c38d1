/*
 * Runs a MusicPlayer beside an AudioSource in a headless game and checks which track plays, when
 * the next one starts and how the first is chosen, with one View test at the end. The fixture
 * writes silent WAV files of known length and registers the game's components; LoadPlaylist then
 * writes and loads a scene, and tests step frames of 1/60 s. Track changes are read from the
 * source's PlayCount, so a track that follows itself still counts as a new start.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "match/MatchComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavFile.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "shell/MusicPlayer.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

/// Tracks "one", "two" and "three", as long in seconds as their names say.
class MusicFixture {
public:
    static constexpr int Rate = 8000;

    // `assets` is declared before `game`, so the folder exists by the time the game is given its
    // path. Swapping the two members would pass an unbuilt TempDir.
    explicit MusicFixture(std::uint64_t seed = 1) : game(assets.Path(), seed) {
        match::RegisterGameComponents(game.app.Registry());
        int seconds = 1;
        for (const char* name : {"one", "two", "three"}) {
            std::filesystem::create_directories(assets.Path() / "resources");
            // The sample count sets the length: at 8000 samples a second "one" gets 8000, "two"
            // 16000 and "three" 24000, all zero.
            platform::WriteWav(
                assets.Path() / "resources" / (std::string(name) + ".wav"), Rate, 1,
                std::vector<std::int16_t>(static_cast<std::size_t>(Rate * seconds++)));
        }
    }

    // `tracks` is pasted in as raw JSON, so a test can also pass a list the loader must refuse,
    // such as one holding null.
    void LoadPlaylist(const std::string& tracks) {
        assets.Write("scenes/Music.json", R"({"objects": [{"name": "Music", "components": [
            {"type": "AudioSource", "playOnAwake": false, "group": "music"},
            {"type": "MusicPlayer", "playlist": )" +
                                              tracks + "}]}]}");
        game.app.LoadSceneNow("Music");
    }
    shell::MusicPlayer& Player() {
        return *game.Scene().Find("Music")->GetComponent<shell::MusicPlayer>();
    }
    platform::AudioSource& Source() {
        return *game.Scene().Find("Music")->GetComponent<platform::AudioSource>();
    }
    std::string Playing() { return Source().clip ? Source().clip->name : ""; }
    void Frame() { game.app.Frame(1.0f / 60); }
    /// The tracks heard over `seconds`, each once per start.
    std::vector<std::string> Heard(double seconds) {
        std::vector<std::string> heard;
        // No start has been seen yet, so the track already playing when the call begins is
        // reported first.
        int plays = -1;
        for (int i = 0; i < seconds * 60; ++i) {
            if (Source().PlayCount() != plays) {
                plays = Source().PlayCount();
                heard.push_back(Playing());
            }
            Frame();
        }
        return heard;
    }

    TempDir assets;
    TestApp game;
};

class MusicPlayerTest : public ::testing::Test, public MusicFixture {};

TEST_F(MusicPlayerTest, PlaysOnFromItsFirstTrackInOrderAndWraps) {
    LoadPlaylist(R"(["one", "two", "three"])");
    Frame();
    const std::vector<std::string> order = {"one", "two", "three"};
    int start = Player().currentClip;
    std::vector<std::string> expected;
    // The index wraps at three: a start of 2 expects three, one, two, three, one.
    for (int i = 0; i < 5; ++i)
        expected.push_back(order[static_cast<std::size_t>((start + i) % 3)]);
    // Five tracks end within 12 s whatever the start: at most 3 + 1 + 2 + 3 + 1 s.
    std::vector<std::string> heard = Heard(12.5);
    // Short tracks leave time for a sixth start or more, which is cut off here. Had fewer than
    // five been heard, resize would pad with empty strings and the comparison would fail.
    heard.resize(5);
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(Source().IsPlaying());
}

TEST_F(MusicPlayerTest, ASingleTrackIsPlayedAgainEachTimeItEnds) {
    LoadPlaylist(R"(["two"])");
    Frame();
    EXPECT_EQ(Player().clipLength, 2);
    // A two-second track starts at about 0, 2, 4 and 6 s, which makes four starts in 6.5 s.
    EXPECT_EQ(Heard(6.5), (std::vector<std::string>{"two", "two", "two", "two"}));
}

TEST_F(MusicPlayerTest, APausedOrStoppedTrackIsFollowedAtOnceByTheNext) {
    LoadPlaylist(R"(["one", "two", "three"])");
    Frame();
    for (bool pause : {true, false}) {
        int before = Player().currentClip;
        if (pause)
            Player().Pause();
        else
            Source().Stop();
        Frame();
        EXPECT_EQ(Player().currentClip, (before + 1) % 3);
        EXPECT_TRUE(Source().IsPlaying());
        // One frame lasts about 0.0167 s, so the counter must have started again with the new
        // track.
        EXPECT_LT(Player().playedTime, 0.02f);
    }
}

TEST_F(MusicPlayerTest, PausedGameTimeHoldsTheCounterButTheTrackStillEnds) {
    LoadPlaylist(R"(["three"])");
    Frame();
    game.app.Time().timeScale = 0;
    float counted = Player().playedTime;
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(Player().playedTime, counted);
    int plays = Source().PlayCount();
    // With the 60 frames above this makes 4 s since the time scale went to 0: enough for the
    // three-second track to end once, too little for it to end twice.
    for (int i = 0; i < 3 * 60; ++i)
        Frame();
    EXPECT_EQ(Source().PlayCount(), plays + 1);  // its playback ended: the next track began
}

TEST(MusicPlayerFirstTrackTest, TheFirstTrackIsDrawnFromTheSeedAndEveryTrackCanComeFirst) {
    // Each call builds a whole new game, because the seed is taken by the fixture's constructor
    // and TEST_F would fix it at 1.
    auto firstTrack = [](std::uint64_t seed) {
        MusicFixture fixture(seed);
        fixture.LoadPlaylist(R"(["one", "two", "three"])");
        fixture.Frame();
        return fixture.Playing();
    };
    std::set<std::string> firsts;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        std::string first = firstTrack(seed);
        EXPECT_EQ(firstTrack(seed), first) << seed;
        firsts.insert(first);
    }
    // The set holds each name once, so this asks that all three tracks turn up somewhere among the
    // twelve seeds.
    EXPECT_EQ(firsts, (std::set<std::string>{"one", "two", "three"}));
}

TEST_F(MusicPlayerTest, AnEmptyPlaylistIsADataError) {
    EXPECT_THROW(LoadPlaylist("[]"), platform::DataError);
    EXPECT_THROW(LoadPlaylist(R"(["one", null])"), platform::DataError);
}

TEST(ViewTest, TurnsItsObjectTowardItsTarget) {
    TestApp game;
    match::RegisterGameComponents(game.app.Registry());
    auto& scene = game.app.LoadEmptyScene();
    auto& target = scene.CreateObject("Target");
    target.GetTransform().SetPosition({10, 0, 0});
    auto& view = scene.CreateObject("View").AddComponent<shell::View>();
    view.Target = &target.GetTransform();
    game.Frames(1);
    platform::Vec3 forward = view.GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.y, 0, 1e-5);
    EXPECT_NEAR(forward.z, 0, 1e-5);
}

}  // namespace
}  // namespace crumple::testing
