/*
 * Plays short matches in the real arena, interferes with the cars at chosen times and checks the
 * report the runner returns. `ArenaRun` covers the common case of one action at one time, while
 * tests that need several steps write their own observer, called after each frame. They cover
 * draws, a winner wrecked too late to matter, a broken body, refused car counts and the split
 * between coins paid and coins pending. The last two compare whole matches as text, to show that
 * earlier play and an unwatched screen leave the outcome alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "combat/Car1.h"
#include "combat/CarHealth.h"
#include "combat/DeformableMesh.h"
#include "combat/DentRules.h"
#include "match/GameController.h"
#include "match/MatchComponents.h"
#include "match/MatchRunner.h"
#include "match/Reward.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelVisual.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

/// The real arena with a few cars, and a hook that acts on the cars at a given match time.
struct ArenaRun {
    explicit ArenaRun(int cars) {
        match::RegisterGameComponents(app.app.Registry());
        settings.carsCount = cars;
        // A limit in match seconds ends a match that nobody has won by then, so a test without any
        // action still returns.
        settings.timeLimit = 20;
    }
    /// Plays the match, calling `act` once on the roster after `at` seconds.
    match::MatchReport Play(double at,
                            std::function<void(std::vector<platform::VehicleController*>)> act) {
        // The observer holds references to these locals. That works because `Run` returns before
        // `Play` does.
        bool done = false;
        match::MatchRunner::Observer observer;
        observer.frame = [&] {
            // The time test uses "at or after", since a frame seldom lands exactly on `at`, and
            // `done` keeps later frames from acting again. With `at` set to 1e9 the action is not
            // reached and the match plays undisturbed.
            if (done || app.app.Time().TimeSinceSceneLoad() < at)
                return;
            done = true;
            // The cars are copied out of the roster first, because wrecking one takes it off
            // `targets` and would shift the entries under `act`.
            std::vector<platform::VehicleController*> cars;
            for (const auto& car : match::GameController::Instance()->targets)
                cars.push_back(car.Get());
            act(cars);
        };
        return match::MatchRunner(app.app, settings).Run(observer);
    }

    TestApp app{CRUMPLE_ASSET_DIR, 3};
    match::MatchSettings settings;
};

void Wreck(platform::VehicleController& car) {
    // The change is signed, so a negative one takes health away. Its size is meant to finish a car
    // in a single call.
    car.Object().GetComponent<combat::CarHealth>()->ChangeHealth(-1000000);
}

TEST(MatchRunnerTest, ThePlayerAndTheLastOpponentOutTogetherIsADrawForFirstPlace) {
    // Both orders must give the same report, so the result may not depend on which of two wrecks
    // in one frame is handled first.
    for (bool playerFirst : {true, false}) {
        SCOPED_TRACE(playerFirst ? "player first" : "opponent first");
        ArenaRun run(2);
        match::MatchReport report = run.Play(1.0, [&](auto cars) {
            ASSERT_EQ(cars.size(), 2u);  // the player's car comes first on the roster
            Wreck(*cars[playerFirst ? 0 : 1]);
            Wreck(*cars[playerFirst ? 1 : 0]);
        });
        EXPECT_TRUE(report.finished);
        EXPECT_FALSE(report.won);
        EXPECT_TRUE(report.draw);
        EXPECT_EQ(report.placing, 1);
        EXPECT_EQ(report.reward, 0);
        // A draw for first place pays nothing: the placing is 1 because no car is left, but the
        // reward is that of 0 cars left and not the winner's 10000.
        EXPECT_EQ(report.coinsAfter, report.coinsBefore);
        ASSERT_EQ(report.eliminations.size(), 2u);
        // Both wrecks happen within one call of the observer, so they must carry the same time
        // exactly.
        EXPECT_EQ(report.eliminations[0].time, report.eliminations[1].time);
    }
}

TEST(MatchRunnerTest, AWinnerWreckedBeforeTheWinMenuShowsHasWonAndIsNotListedAsOut) {
    ArenaRun run(2);
    // The last opponent goes out at 1 s; the winner is wrecked at 1.5 s, with the win menu
    // still on its way.
    std::vector<platform::VehicleController*> cars;
    match::MatchRunner::Observer observer;
    observer.frame = [&] {
        double now = run.app.app.Time().TimeSinceSceneLoad();
        // The size of `cars` doubles as the state: 0 means waiting for 1 s, 2 means the opponent
        // is out, and 3 means the winner has been wrecked too. The null entry added for the last
        // state is not used as a car.
        if (cars.empty() && now >= 1.0) {
            for (const auto& car : match::GameController::Instance()->targets)
                cars.push_back(car.Get());
            ASSERT_EQ(cars.size(), 2u);  // the player's car comes first on the roster
            Wreck(*cars[1]);
        } else if (cars.size() == 2 && now >= 1.5) {
            Wreck(*cars[0]);
            cars.push_back(nullptr);  // done
        }
    };
    match::MatchReport report = match::MatchRunner(run.app.app, run.settings).Run(observer);
    // A size of 3 proves that the second wreck took place before the match ended. Without it the
    // test could pass having checked an ordinary win.
    ASSERT_EQ(cars.size(), 3u);
    EXPECT_TRUE(report.finished);
    EXPECT_TRUE(report.won);
    EXPECT_FALSE(report.draw);
    EXPECT_EQ(report.placing, 1);
    EXPECT_EQ(report.reward, 10000);
    // The list holds the opponent alone: the win was decided at 1 s, so what happens to the winner
    // at 1.5 s no longer counts as an elimination.
    ASSERT_EQ(report.eliminations.size(), 1u);
    EXPECT_FALSE(report.eliminations[0].player);
}

TEST(MatchRunnerTest, ANonFiniteBodyStopsTheMatchWithAnError) {
    ArenaRun run(3);
    match::MatchReport report = run.Play(1.0, [](auto cars) {
        float nan = std::numeric_limits<float>::quiet_NaN();
        // Entry 1 is the first opponent, as the player comes first. A NaN spreads through whatever
        // is computed from it, so the runner has to stop soon after.
        cars.at(1)->rigid->SetVelocity({nan, 0, 0});
    });
    EXPECT_FALSE(report.finished);
    // A match without a result reports placing 0, which no real placing uses.
    EXPECT_EQ(report.placing, 0);
    EXPECT_NE(report.error.find("not a finite number"), std::string::npos) << report.error;
    // The velocity was set at 1 s, so the error must come within half a second and not at the 20 s
    // limit.
    EXPECT_LT(report.duration, 1.5);
}

TEST(MatchRunnerTest, MoreCarsThanTheArenaHoldsAreRefusedBeforeAnythingIsPlayed) {
    // Zero lies just below the accepted range, 8 just above it and 64 far beyond. The seven cars
    // played below show that the upper end itself is accepted.
    for (int cars : {0, 8, 64}) {
        ArenaRun run(cars);
        try {
            run.Play(1e9, [](auto) {});
            // Reached only if `Play` returned without throwing. It fails the test and leaves it,
            // so the other counts are then not tried.
            FAIL() << cars << " cars were accepted";
        } catch (const match::CarCountError& e) {
            EXPECT_NE(std::string(e.what()).find("holds 1 to 7 cars"), std::string::npos)
                << e.what();
        }
    }
    ArenaRun fits(7);
    EXPECT_EQ(fits.Play(1e9, [](auto) {}).cars, 7);
}

/// Dents the player's hull as a contact with `by` would, through the dent rules; returns the
/// coins the hit-reward ticker took of it.
int DentPlayer(platform::VehicleController& player, platform::VehicleController& by, float r) {
    combat::DeformableMesh& hull = *player.Object().GetComponent<combat::Car1>()->CarHullDeformable;
    // The hull may have been paid for earlier dents in the same match, so the result is the
    // difference and not the total.
    int before = hull.coinsPaid;
    // The reward call is given just the hull and the radius, so the other car has to be recorded
    // on the hull beforehand.
    hull.LastContact = combat::ContactRecord{by.Object(), {}};
    combat::DentRules::PayDentRewards(hull, r);
    return hull.coinsPaid - before;
}

TEST(MatchRunnerTest, TheCoinsReportedAreTheCoinsTheWalletGained) {
    enum class When { BeforeTheResult, AtTheResult, NearTheTimeLimit };
    struct Case {
        const char* what;
        When when;
        float radius;  ///< of the dent (m): 0.4 pays 200, 3 pays 9000
    } cases[] = {
        {"a dent paid before the result", When::BeforeTheResult, 0.4f},
        {"a dent still gathering when the result shows", When::AtTheResult, 0.4f},
        {"a dent beyond what the ticker holds", When::BeforeTheResult, 3},
        {"a dent still gathering at the time limit", When::NearTheTimeLimit, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaRun run(2);
        // The opponent is wrecked at 1 s, so the win menu shows at 3 s; unless the time limit
        // comes first.
        if (c.when == When::NearTheTimeLimit)
            run.settings.timeLimit = 1.5;
        std::vector<platform::VehicleController*> cars;
        // Both start at -1 because 0 is a real answer: a ticker that is already full takes nothing
        // of a dent.
        int pendingBefore = -1, taken = -1;
        bool wrecked = false;
        match::MatchRunner::Observer observer;
        observer.frame = [&] {
            auto& controller = *match::GameController::Instance();
            double now = run.app.app.Time().TimeSinceSceneLoad();
            if (cars.empty()) {
                for (const auto& car : controller.targets)
                    cars.push_back(car.Get());
                ASSERT_EQ(cars.size(), 2u);  // the player's car comes first on the roster
            }
            // The case picks the moment: when the controller has stopped, from 1 s on, or from 1.2
            // s on. The last leaves 0.3 s to the 1.5 s limit, less than the second a payment
            // takes.
            bool due = c.when == When::AtTheResult       ? controller.stop
                       : c.when == When::BeforeTheResult ? now >= 1.0
                                                         : now >= 1.2;
            if (taken < 0 && due) {
                // The pending sum is read before the dent, since the dent adds to it and the room
                // left could not be worked out afterwards.
                pendingBefore = controller.reward->money;
                taken = DentPlayer(*cars[0], *cars[1], c.radius);
            }
            // This comes after the dent on purpose: in the cases due at 1 s both happen in one
            // frame, and the dent has to be made before the opponent is out.
            if (now >= 1.0 && c.when != When::NearTheTimeLimit && !wrecked) {
                Wreck(*cars[1]);
                wrecked = true;
            }
        };
        match::MatchReport report = match::MatchRunner(run.app.app, run.settings).Run(observer);
        ASSERT_GE(taken, 0) << "the dent was never made";
        int asked = c.radius > 1 ? 9000 : 200;
        // The ticker takes what fits under its ceiling. A dent asking for 200 is taken whole if
        // that much room is left, while one asking for more than the room gets `MaxReward -
        // pendingBefore`.
        EXPECT_EQ(taken, std::min(asked, match::Reward::MaxReward - pendingBefore))
            << "a dent counts what the ticker took of it";
        EXPECT_EQ(report.finished, c.when != When::NearTheTimeLimit);
        int earned = report.coinsAfter - report.coinsBefore;
        EXPECT_EQ(earned, report.reward + report.dentCoins);
        int everyCar = 0;
        for (const match::CarDents& d : report.dents)
            everyCar += d.dentCoins;
        // A car's figure grows when the ticker takes the coins, the wallet when it pays them. At
        // the time limit the two differ by the pending sum, which is why it is added here and not
        // to `earned`.
        EXPECT_EQ(everyCar, report.dentCoins + report.dentCoinsPending);
        // The player may have earned from other dents during the match, so the test's own dent
        // sets a lower bound.
        EXPECT_GE(report.dents.at(0).dentCoins, taken);
        if (c.when == When::NearTheTimeLimit)
            EXPECT_GE(report.dentCoinsPending, taken) << "the match ended before the payment";
        else
            EXPECT_EQ(report.dentCoinsPending, 0) << "the payment came under the result menu";
    }
}

/// What a match came to, leaving out the coins it started from.
std::string Outcome(const match::MatchReport& r) {
    std::ostringstream text;
    // Hexadecimal floats print a value exactly, so two outcomes are equal as text only if times
    // and damage agree to the last bit.
    text << std::hexfloat << r.finished << r.won << r.draw << ' ' << r.placing << ' ' << r.reward
         << ' ' << r.duration << ' ' << r.coinsAfter - r.coinsBefore << ' ' << r.minesLaid << ' '
         << r.carsStunned << '\n';
    for (const auto& e : r.eliminations)
        text << e.car << " out at " << e.time << '\n';
    for (const auto& d : r.dents)
        text << d.car << " hull " << d.hullDamage << " panes " << d.panesBroken << '\n';
    for (const auto& p : r.pickups)
        text << p.car << " pickups " << p.Total() << '\n';
    return text.str();
}

TEST(MatchRunnerTest, AMatchPlaysTheSameHoweverMuchTheGameHasPlayedBeforeIt) {
    auto play = [](bool late) {
        ArenaRun run(6);
        run.settings.timeLimit = 30;
        if (late) {
            // The late run first plays a full match on another random stream and then moves the
            // clock far ahead, so that leftover state, used-up random numbers or a large clock
            // value could make a difference.
            run.app.app.SetNextSceneStream(1);
            run.Play(1e9, [](auto) {});
            run.app.AdvanceClock(1 << 27);  // as if the game had been left running for a month
        }
        // Both runs choose stream 7 just before the match that is compared. This gives them the
        // same random numbers whatever was drawn before.
        run.app.app.SetNextSceneStream(7);
        return Outcome(run.Play(1e9, [](auto) {}));
    };
    std::string first = play(false);
    // Two empty or cut-off outcomes would also be equal, so the text is first shown to hold the
    // cars' damage.
    EXPECT_NE(first.find("hull"), std::string::npos);
    EXPECT_EQ(play(true), first);
}

TEST(MatchRunnerTest, AMatchNobodyWatchesPlaysAsOneOnScreenWithoutTurningItsWheels) {
    struct Played {
        std::string outcome;
        bool wheelTurned = false;
    };
    auto play = [](bool presents) {
        ArenaRun run(6);
        run.app.app.SetPresents(presents);
        Played played;
        platform::Quat parked;
        platform::Ref<platform::SceneObject> node;
        match::MatchRunner::Observer observer;
        observer.frame = [&] {
            platform::Scene& scene = run.app.app.CurrentScene();
            // The first frame that finds a wheel notes its rotation, and later frames compare with
            // that. If there is no wheel yet, the search is repeated on the next frame.
            if (!node) {
                auto* wheel = scene.FindObjectOfType<platform::WheelVisual>();
                node = wheel ? wheel->visual.Get() : nullptr;
                if (node)
                    parked = node->GetTransform().localRotation;
            } else if (!(node->GetTransform().localRotation == parked)) {
                // One differing frame is enough, and the flag stays set even if the wheel comes
                // back to the angle it was parked at.
                played.wheelTurned = true;
            }
        };
        played.outcome = Outcome(match::MatchRunner(run.app.app, run.settings).Run(observer));
        return played;
    };
    Played seen = play(true);
    Played unseen = play(false);
    EXPECT_EQ(unseen.outcome, seen.outcome);
    // The watched match has to turn the wheel, or the unturned wheel of the unwatched one would
    // prove nothing.
    EXPECT_TRUE(seen.wheelTurned);
    EXPECT_FALSE(unseen.wheelTurned);
}

}  // namespace
}  // namespace crumple::testing
