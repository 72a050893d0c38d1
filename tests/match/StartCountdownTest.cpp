/*
 * Runs a whole match in the shipped arena and watches it through a per-frame observer. The
 * observer notes when a count text first appears and how far the farthest car is from where it
 * started, kept separately for the time during and after the count. The expectations are checked
 * once the run has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "match/GameController.h"
#include "match/MatchComponents.h"
#include "match/MatchRunner.h"
#include "match/StartCountdown.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

/// The real arena, the player on autopilot: what the count shows and how far the cars have
/// gone from their spawn points, frame by frame.
TEST(StartCountdownTest, HoldsEveryCarUntilTheGoThenTheyDrive) {
    TestApp app(CRUMPLE_ASSET_DIR, 3);
    match::RegisterGameComponents(app.app.Registry());
    match::MatchSettings settings;
    // The run has to outlast the count, whose GO! is due at about 3 s, or no driving would be
    // seen.
    settings.timeLimit = 6;
    constexpr double Frame = 1.0 / 50;  // the runner's frame
    std::vector<platform::Vec3> spawned;
    std::map<std::string, double> firstShown;  // count text -> when it first showed
    double heldMoved = 0, driven = 0;
    int frame = 0;
    match::MatchRunner::Observer observer;
    // A failed ASSERT in here leaves the lambda, not the test, so the run goes on with the next
    // frame.
    observer.frame = [&] {
        // Counted up before use, so the first observed frame is at 0.02 s, which is when "3" is
        // expected.
        double now = ++frame * Frame;
        platform::Scene& scene = app.app.CurrentScene();
        auto* count = scene.FindObjectOfType<match::StartCountdown>();
        ASSERT_TRUE(count && count->label);
        // A text stays up for many frames; try_emplace keeps the time of the first.
        if (count->label->Object().ActiveInHierarchy())
            firstShown.try_emplace(count->label->text, now);
        const auto& cars = match::GameController::Instance()->targets;
        // The positions seen in the first frame with cars serve as spawn points, so that frame
        // measures zero.
        if (spawned.empty()) {
            for (const auto& car : cars)
                spawned.push_back(car->GetTransform().Position());
        }
        double farthest = 0;
        for (std::size_t i = 0; i < cars.size() && i < spawned.size(); ++i) {
            // Height is left out, so a car settling on its wheels does not count as moving.
            platform::Vec3 d = cars[i]->GetTransform().Position() - spawned[i];
            farthest = std::max(farthest, static_cast<double>(std::hypot(d.x, d.z)));
        }
        if (count->Counting())
            heldMoved = std::max(heldMoved, farthest);
        else
            driven = std::max(driven, farthest);
    };
    match::MatchRunner(app.app, settings).Run(observer);

    ASSERT_EQ(spawned.size(), 6u);
    ASSERT_EQ(firstShown.size(), 4u);
    EXPECT_NEAR(firstShown["3"], Frame, 1e-6);
    EXPECT_NEAR(firstShown["2"], 1, 2 * Frame);
    EXPECT_NEAR(firstShown["1"], 2, 2 * Frame);
    EXPECT_NEAR(firstShown["GO!"], 3, 2 * Frame);
    EXPECT_LT(heldMoved, 0.1) << "a car left its spawn point during the count";
    EXPECT_GT(driven, 5) << "nobody drove off after the GO";
}

}  // namespace
}  // namespace crumple::testing
