/*
 * Records a 20-second match driven by a fixed plan, plays the recording back in a fresh app and
 * compares what can be seen of both at each whole second. `RecordMatch` makes the tape and the
 * expected texts, `Report` turns a scene into text, and `ReplayReports` plays the tape with the
 * same rule for when to report. The header carries the seed and the saved values, and both must be
 * restored before playback starts. The other tests seek back and forth, and alter a tape to see
 * that playback stops and says so.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "combat/CarHealth.h"
#include "garage/PlayerMoney.h"
#include "garage/SavedMoney.h"
#include "match/GameController.h"
#include "match/MatchComponents.h"
#include "match/MatchReplay.h"
#include "platform/app/InputSystem.h"
#include "platform/app/replay/ReplayPlayback.h"
#include "platform/app/replay/ReplayRecorder.h"
#include "platform/input/InputState.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

/// Drives the player's car by a fixed plan of match time: full throttle with a weave, a brake,
/// then a long left turn.
class PlannedDriver final : public platform::InputDevice {
public:
    platform::DriverControls Read(platform::Scene& scene, const platform::CarView&) override {
        double t = scene.Time().TimeSinceSceneLoad();
        platform::DriverControls c;
        // Throttle and brake cover opposite spans of time, so exactly one of them is on: at 9.5 s
        // the throttle is 0 and the brake 1. The plan depends on match time alone, not on the
        // frame count or on the car.
        c.throttle = t < 9 || t > 10 ? 1.0f : 0.0f;
        c.brake = t >= 9 && t <= 10 ? 1.0f : 0.0f;
        c.steer = t < 9 ? static_cast<float>(std::sin(t * 1.3)) * 0.6f : -0.7f;
        c.boost = t > 4 && t < 6 ? 1.0f : 0.0f;
        return c;
    }
};

/// What a player sees of the match in one second: every car's place, health and whether it is
/// out, the cars left and the coins.
std::string Report(platform::Scene& scene) {
    std::ostringstream text;
    // Nine significant digits tell any two single-precision values apart, so equal texts mean
    // equal positions and not merely close ones.
    text.precision(9);
    // Cars are written in the order the scene lists them, so two reports match only if that order
    // is the same in both runs.
    for (auto* car : scene.FindObjectsOfType<platform::VehicleController>()) {
        platform::Vec3 p = car->GetTransform().Position();
        auto* health = car->Object().GetComponent<combat::CarHealth>();
        text << car->Object().name << " " << p.x << " " << p.y << " " << p.z << " "
             << (health ? health->CurrentHealth() : -1) << (health && health->isDead ? " out" : "")
             << "\n";
    }
    if (auto* referee = match::GameController::Instance())
        text << "left " << referee->targets.size() << "\n";
    if (auto* wallet = scene.FindObjectOfType<garage::PlayerMoney>())
        text << "coins " << wallet->GetMoney() << "\n";
    return text.str();
}

/// Frame times of a window game: uneven, with a paused stretch and a stall.
float FrameSeconds(int frame) {
    // Five frames add up to about 0.099 s, so 20 seconds of match take around a thousand frames
    // and run well past the long frame at 700.
    static constexpr float Pattern[] = {1.0f / 60, 1.0f / 60, 1.0f / 30, 12.0f / 600, 0.0123f};
    return frame == 700 ? 0.25f : Pattern[frame % 5];
}

struct Recorded {
    platform::Replay replay;
    std::vector<std::string> reports;  ///< one per whole second of match time
    bool hurt = false;                 ///< some car lost health
};

Recorded RecordMatch() {
    TestApp game(CRUMPLE_ASSET_DIR, 21);
    // These three saved values are set before the recorder exists, and the first test looks for
    // the same numbers in the recording's header.
    game.Prefs().SetInt("SelectedCarIndex", 1);
    game.Prefs().SetInt("CarColor1", 2);
    garage::SavedMoney::Save(game.Prefs(), 1234);
    platform::App& app = game.app;
    match::RegisterGameComponents(app.Registry());
    platform::InputState hands;
    // Added before either scene is loaded, so the garage and the arena are both set up with it.
    // The planned driver goes in where the scene has a vehicle registry and is left out elsewhere.
    app.AddSceneSetup([&hands](platform::Scene& scene) {
        scene.AddSystem<platform::InputSystem>(hands);
        if (auto* registry = platform::VehicleRegistry::Of(scene))
            registry->SetPlayerInput(std::make_unique<PlannedDriver>());
    });
    Recorded recorded;
    platform::ReplayHeader base;
    base.version = "test";
    // This must equal the seed the app was made with, because playback builds its own app from the
    // header's seed.
    base.seed = 21;
    platform::RecorderHooks hooks;
    hooks.records = match::IsMatchScene;
    hooks.describe = match::DescribeMatch;
    hooks.finished = [&recorded](const platform::Replay& r) { recorded.replay = r; };
    platform::ReplayRecorder recorder(app, base, hooks);
    // A garage before the match: the arena starts on a clock that has run a while.
    app.LoadSceneNow("Garage");
    game.Frames(37, 1.0f / 70);
    app.LoadSceneNow("Arena");
    // The key is taken from the bindings and not named here, so the press still means `Mine` if
    // the default key changes. At least one key must be bound to it.
    const platform::Key mine = hands.bindings.KeysFor(platform::InputAction::Mine).front();
    for (int frame = 0; app.Time().TimeSinceSceneLoad() < 20; ++frame) {
        // Keys are cleared at the start of each pass, so the presses at frames 400 and 410 last
        // one frame each and count as two separate ones.
        hands.keys.ReleaseAll();
        if (frame == 400 || frame == 410)
            hands.keys.Press(mine);
        hands.BeginFrame();
        // For 60 frames the match clock stands still while frames go on. No whole second is
        // crossed meanwhile, so the pause adds no report, but the tape has to get through it.
        app.Time().timeScale = frame >= 500 && frame < 560 ? 0.0f : 1.0f;
        double before = app.Time().TimeSinceSceneLoad();
        app.Frame(FrameSeconds(frame));
        // A report is due when the frame crosses a whole second, as from 2.99 to 3.01. The longest
        // frame is 0.25 s, so no second is skipped, and the loop ends on the frame that reaches
        // 20, which gives 20 reports.
        if (std::floor(app.Time().TimeSinceSceneLoad()) > std::floor(before))
            recorded.reports.push_back(Report(app.CurrentScene()));
        for (auto* health : app.CurrentScene().FindObjectsOfType<combat::CarHealth>())
            recorded.hurt = recorded.hurt || health->CurrentHealth() < health->MaxHealth();
    }
    // The tape reaches `recorded` through the `finished` hook, so the recorder has to be finished
    // before the return.
    recorder.Finish();
    return recorded;
}

std::vector<std::string> ReplayReports(const platform::Replay& replay) {
    TestApp game(CRUMPLE_ASSET_DIR, replay.header.seed);
    // The saves go back before playback starts, since the match is set up from them.
    match::RestoreMatchSaves(game.Prefs(), replay.header);
    match::RegisterGameComponents(game.app.Registry());
    platform::ReplayPlayback play(game.app, replay);
    play.Restart();
    std::vector<std::string> reports;
    while (!play.Ended()) {
        double before = game.app.Time().TimeSinceSceneLoad();
        // A step can fail before the end of the tape, when the cars have left their recorded
        // paths. Leaving the loop avoids waiting for an end that will not come, and the check on
        // `OutOfStep` below then gives the reason.
        if (!play.StepFrame())
            break;
        if (std::floor(game.app.Time().TimeSinceSceneLoad()) > std::floor(before))
            reports.push_back(Report(game.app.CurrentScene()));
    }
    EXPECT_EQ(play.OutOfStep(), "");
    return reports;
}

TEST(MatchReplayTest, AReplayedMatchReportsTheSameEverySecond) {
    Recorded recorded = RecordMatch();
    ASSERT_EQ(recorded.reports.size(), 20u);
    ASSERT_TRUE(recorded.hurt) << "a match without a hit shows little";
    EXPECT_EQ(recorded.replay.header.saved.at("SelectedCarIndex"), 1);
    EXPECT_EQ(recorded.replay.header.saved.at("CarColor1"), 2);
    EXPECT_EQ(recorded.replay.header.saved.at("money"), 1234);
    // The garage ran 37 frames before the arena was loaded, so the match must be recorded as
    // starting on a clock above zero.
    EXPECT_GT(recorded.replay.header.clockTime, 0);
    // Through the file's own text, as a player's replay travels.
    platform::Replay read =
        platform::ParseReplay(platform::ReplayFileText(recorded.replay), "match.replay");
    std::vector<std::string> replayed = ReplayReports(read);
    ASSERT_EQ(replayed.size(), recorded.reports.size());
    for (std::size_t second = 0; second < replayed.size(); ++second)
        EXPECT_EQ(replayed[second], recorded.reports[second]) << "at second " << second + 1;
}

TEST(MatchReplayTest, SeekingBackPlaysTheSameMatchAgain) {
    Recorded recorded = RecordMatch();
    TestApp game(CRUMPLE_ASSET_DIR, recorded.replay.header.seed);
    match::RestoreMatchSaves(game.Prefs(), recorded.replay.header);
    match::RegisterGameComponents(game.app.Registry());
    platform::ReplayPlayback play(game.app, recorded.replay);
    play.Restart();
    const std::size_t at12 = play.FrameAt(12);
    play.SeekFrame(at12);
    std::string first = Report(game.app.CurrentScene());
    // Going on to second 15 first makes the next seek a real step back: the state at second 12 has
    // to be built again and cannot be what is left over.
    play.SeekFrame(play.FrameAt(15));
    play.SeekFrame(at12);
    EXPECT_EQ(Report(game.app.CurrentScene()), first);
    ASSERT_TRUE(play.StepPhysics());
    EXPECT_NE(Report(game.app.CurrentScene()), first) << "one physics step moves the cars";
    EXPECT_EQ(play.OutOfStep(), "");
}

TEST(MatchReplayTest, AReplayThatLeavesItsRecordingStopsAndSaysWhen) {
    Recorded recorded = RecordMatch();
    // Another driver from second 3 on: the check after that second finds other cars.
    platform::Replay changed = recorded.replay;
    // The plan's steering stays at or below 0.6, so full lock the other way differs in every frame
    // changed here. The recorded checks in the copy are left as they were, which is how the
    // difference is noticed.
    for (std::size_t i = changed.tape.frames.size() / 6; i < changed.tape.frames.size(); ++i)
        changed.tape.frames[i].controls.steer = 1;
    TestApp game(CRUMPLE_ASSET_DIR, changed.header.seed);
    match::RestoreMatchSaves(game.Prefs(), changed.header);
    match::RegisterGameComponents(game.app.Registry());
    platform::ReplayPlayback play(game.app, changed);
    play.Restart();
    // The step is the loop's whole work. It returns false both at the end of the tape and when
    // playback falls out of step, so the lines after it tell the two apart.
    while (play.StepFrame()) {
    }
    EXPECT_FALSE(play.Ended());
    EXPECT_NE(play.OutOfStep().find("left their recorded paths at"), std::string::npos)
        << play.OutOfStep();
}

}  // namespace
}  // namespace crumple::testing
