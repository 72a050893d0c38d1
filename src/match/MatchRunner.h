#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pickups/PickUpType.h"

namespace crumple::platform {
class App;
class Scene;
}  // namespace crumple::platform

namespace crumple::match {

class GameController;

/// One car leaving the match.
struct Elimination {
    double time = 0;  ///< simulated seconds since the arena loaded
    std::string car;  ///< the car's object name
    bool player = false;
    int carsLeft = 0;  ///< cars still running after it
};

/// What the dents left on one car by the end of a match.
struct CarDents {
    std::string car;  ///< labelled as in the eliminations
    bool player = false;
    float hullDamage = 0;  ///< the hull part's structural damage
    int panesBroken = 0;
    int panes = 0;
    int dentCoins = 0;  ///< coins the player earned from dents on this car
};

/// The pickups one car drove through in a match, by kind (an opponent takes nitro and weapon
/// pickups away without using them).
struct CarPickups {
    std::string car;  ///< labelled as in the eliminations
    bool player = false;
    std::array<int, pickups::PickUpTypeCount> taken{};  ///< indexed by the kind's value

    int Total() const;
};

/// The double-reward video asked for after a match.
struct DoubleRewardVideo {
    bool shown = false;   ///< a network started a video; false when none had one ready
    std::string network;  ///< the network whose video played (or failed), when shown
    std::string result;   ///< "finished", "skipped" or "failed", when shown
    int paid = 0;         ///< coins the video paid
};

/// What one headless match came to.
struct MatchReport {
    bool finished = false;  ///< a result menu was shown before the time limit
    bool won = false;
    /// The player and the last opponent went out in the same frame: they share first place,
    /// and the fail menu pays what a player with no car left behind gets.
    bool draw = false;
    int placing = 0;      ///< 1 for a win or a draw; 0 when unfinished or stopped
    int reward = 0;       ///< the placing reward paid
    double duration = 0;  ///< simulated seconds until the result was shown, or the time limit
    int coinsBefore = 0;
    int coinsAfter = 0;
    int cars = 0;
    std::vector<Elimination> eliminations;
    std::vector<CarDents> dents;  ///< per car, in roster order
    /// Coins the hit-reward ticker paid into the wallet for dents, all cars together.
    int dentCoins = 0;
    /// Dent coins the ticker still held, unpaid, when the report was taken (a match stopped at
    /// the time limit within a second of a hit); the cars' own figures include them.
    int dentCoinsPending = 0;
    std::vector<CarPickups> pickups;  ///< per car, in roster order
    /// The double-reward video after the result, when the match asked for one.
    std::optional<DoubleRewardVideo> doubleReward;
    int minesLaid = 0;    ///< mines dropped by any car
    int carsStunned = 0;  ///< stun-beam hits, a car hit twice counting twice
    /// Why the match was stopped before its end (the physics lost a body to a non-finite
    /// value); empty for a match that ran normally.
    std::string error;
};

/// A match was asked for more cars than its arena can hold.
class CarCountError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A match was asked to give the player a car model its arena does not have.
class CarChoiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MatchSettings {
    std::string scene = "Arena";
    std::optional<int> carsCount;  ///< overrides the arena's own number of cars
    /// The player's car by its place among the arena's models, when the caller chose it (the
    /// saved choice alone falls back to the first car, as a save from another build may).
    std::optional<int> playerCar;
    double timeLimit = 300;             ///< simulated seconds
    bool autopilot = true;              ///< the player's car drives itself
    float frameSeconds = 1.0f / 50.0f;  ///< one physics step per frame
    /// After a result, asks the ad manager for the double-reward video and watches it to its
    /// end (or until a network reports it failed).
    bool watchDoubleReward = false;
};

/// Plays one match in the loaded app without a window, frame by frame on the engine's clock.
class MatchRunner {
public:
    /// Called as the match goes: each elimination, and each change of the live counter.
    struct Observer {
        std::function<void(const Elimination&)> eliminated;
        std::function<void(int carsLeft, int all)> counterChanged;
        /// After every frame of the match, for checks from outside.
        std::function<void()> frame;
    };

    MatchRunner(platform::App& app, MatchSettings settings)
        : app_(app), settings_(std::move(settings)) {}

    /// Loads the arena and plays until a result menu shows, the time limit passes or the
    /// physics breaks down. Throws CarCountError when the arena cannot hold the asked number of
    /// cars, and CarChoiceError when it has no such player's car, before anything is played; a
    /// DataError for a broken arena, or a scene with no GameController.
    MatchReport Run(const Observer& observer = {});

private:
    void ApplyCarsCount(platform::Scene& scene) const;
    void CheckPlayerCar(platform::Scene& scene) const;
    DoubleRewardVideo WatchDoubleReward(const GameController& controller);
    /// Plays on until the hit-reward ticker has paid what it gathered, as the game does under a
    /// result menu.
    void SettleHitRewards(const GameController& controller);

    platform::App& app_;
    MatchSettings settings_;
};

}  // namespace crumple::match
