#pragma once

#include <vector>

#include "ads/RewardReceivers.h"
#include "combat/CombatReferee.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace crumple::platform {
class SceneObject;
class Text;
class Transform;
class VehicleController;
}  // namespace crumple::platform

namespace crumple::garage {
class PlayerMoney;
}

namespace crumple::match {

class Anouncer;
class EliminationFeed;
class Reward;

/// The referee of one battle: the roster of cars still in the fight, the live counter, the
/// result of each elimination with its placing reward, and the random enemy the AI drivers
/// chase. One per arena scene.
class GameController : public platform::Component,
                       public ads::MatchRewardReceiver,
                       public combat::CombatReferee {
public:
    /// The controller of the loaded arena, set when one is created; empty once it is destroyed.
    static GameController* Instance() { return instance_.Get(); }

    /// The roster: every car still in the match, in the order they were added.
    std::vector<platform::Ref<platform::VehicleController>> targets;
    platform::Ref<Anouncer> anouncer;
    platform::Ref<garage::PlayerMoney> playerMoney;
    platform::Ref<Reward> reward;
    platform::Ref<platform::VehicleController> player;
    platform::Ref<platform::SceneObject> winMenu;
    platform::Ref<platform::SceneObject> failMenu;
    platform::Ref<platform::Text> liveTargets;
    platform::Ref<platform::Text> winReward;
    platform::Ref<platform::Text> loseReward;
    /// The player's placing on each result menu ("3rd of 6"), when the scene has them.
    platform::Ref<platform::Text> winPlacing;
    platform::Ref<platform::Text> losePlacing;
    /// Tells the player who went out, when the scene has one.
    platform::Ref<EliminationFeed> feed;
    /// The menus' controls that offer the doubling video: hidden once it has paid.
    std::vector<platform::Ref<platform::SceneObject>> doubleRewardControls;
    int all = 0;          ///< roster size at the start of the match
    int finalReward = 0;  ///< coins of the result being shown; paid again by DoubleScore
    bool stop = false;    ///< a result menu has been shown

    /// The transform of a random live car other than `carController`, or null when none is left.
    /// Prunes destroyed, inactive and uncontrollable cars from the roster first.
    platform::Transform* GetRandomEnemy(const platform::VehicleController& carController);
    /// The elimination routine for a car that has just left the roster; run by that car's health.
    platform::Routine Failed(platform::Ref<platform::VehicleController> carController);
    /// Pays the shown reward once more (after a rewarded video), shows it doubled and hides the
    /// controls that offer it; does nothing before a result is shown or once it has paid.
    void DoubleScore() override;

    const std::vector<platform::Ref<platform::VehicleController>>& Roster() const override {
        return targets;
    }
    platform::Routine TakeOut(platform::Ref<platform::VehicleController> car) override;
    bool PaysRewards() const override { return static_cast<bool>(reward); }
    int AddReward(int coins) override;
    void CheerHit() override;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void DescribeFields(platform::FieldList<GameController>& fields);
    /// Refuses an arena without SpawnPoints: its match would have no cars.
    static void CheckScene(const nlohmann::json& fields, const platform::CheckContext& ctx);

    /// The coins for the player's elimination with `carsLeft` other cars still running.
    static int PlacingReward(int carsLeft);

    /// The player has won: the last opponent went out while the player was still in play. Set
    /// when the result is decided, 2 seconds before the win menu shows.
    bool PlayerWon() const { return playerWon_; }

private:
    platform::Routine CountRosterAtEndOfFirstFrame();
    void PruneRoster();
    bool PlayerInPlay() const;

    inline static platform::Ref<GameController> instance_;
    bool resultDecided_ = false;
    /// The roster count when the result was decided: the counter keeps showing it, so a winner
    /// that burns out before its menu appears still reads "1 / 6".
    int decidedCount_ = 0;
    bool playerWon_ = false;
    bool doubled_ = false;  ///< the double reward has paid
};

}  // namespace crumple::match
