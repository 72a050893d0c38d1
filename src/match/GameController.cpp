#include "match/GameController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "garage/PlayerMoney.h"
#include "match/Anouncer.h"
#include "match/CarNames.h"
#include "match/EliminationFeed.h"
#include "match/Reward.h"
#include "match/SpawnPoints.h"
#include "platform/scene/CheckContext.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneData.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace crumple::match {

int GameController::PlacingReward(int carsLeft) {
    switch (carsLeft) {
        case 3:
            return 1000;
        case 2:
            return 2500;
        case 1:
            return 5000;
        default:
            return 0;
    }
}

void GameController::OnCreate() {
    instance_ = this;
}

void GameController::OnStart() {
    StartRoutine(CountRosterAtEndOfFirstFrame());
}

platform::Routine GameController::CountRosterAtEndOfFirstFrame() {
    if (!anouncer)
        anouncer = GetScene().FindObjectOfType<Anouncer>();
    // The spawner fills the roster during this first frame.
    co_await platform::EndOfFrame{};
    all = static_cast<int>(targets.size());
}

void GameController::OnFrame() {
    std::size_t count = resultDecided_ ? static_cast<std::size_t>(decidedCount_) : targets.size();
    liveTargets->text = std::to_string(count) + " / " + std::to_string(all);
}

bool GameController::PlayerInPlay() const {
    return player && std::find(targets.begin(), targets.end(), player) != targets.end();
}

void GameController::PruneRoster() {
    std::erase_if(targets, [](const platform::Ref<platform::VehicleController>& car) {
        return !car || !car->Object().ActiveInHierarchy() || !car->canControl;
    });
}

platform::Transform* GameController::GetRandomEnemy(
    const platform::VehicleController& carController) {
    PruneRoster();
    // Counted, drawn, then walked to: asked by every opponent, it allocates nothing.
    auto isEnemy = [&carController](const auto& car) { return car.Get() != &carController; };
    auto count = std::count_if(targets.begin(), targets.end(), isEnemy);
    if (count == 0)
        return nullptr;
    int pick = GetScene().GetRandom().Range(0, static_cast<int>(count));
    for (const auto& car : targets) {
        if (isEnemy(car) && pick-- == 0)
            return &car->GetTransform();
    }
    return nullptr;
}

platform::Routine GameController::TakeOut(platform::Ref<platform::VehicleController> car) {
    std::erase(targets, car);
    return Failed(std::move(car));
}

int GameController::AddReward(int coins) {
    return reward->AddReward(coins);
}

void GameController::CheerHit() {
    if (anouncer)
        anouncer->Play();
}

platform::Routine GameController::Failed(platform::Ref<platform::VehicleController> carController) {
    // The routine runs on the eliminated car's health, so it checks that the referee is still
    // there.
    platform::Ref<GameController> self(this);
    if (feed && carController)
        feed->Report(carController == player.Get() ? std::string("You are out")
                                                   : CarName(*carController) + " is out");
    if (!stop)
        co_await platform::NextFrame{};
    if (!self)
        co_return;
    int carsLeft = static_cast<int>(targets.size());
    bool playerOut = carController && carController == player.Get();
    // An opponent's elimination wins only while the player still drives: when the player went
    // out in the same frame, the player's own routine pays the placing instead.
    if (!playerOut && (carsLeft != 1 || !PlayerInPlay()))
        co_return;
    // Only the first result of a match counts: a lost player does not win afterwards when the
    // opponents wreck each other, and a winner is not shown a fail menu.
    if (resultDecided_)
        co_return;
    resultDecided_ = true;
    decidedCount_ = carsLeft;

    if (playerOut) {
        finalReward = PlacingReward(carsLeft);
        if (finalReward == 0) {
            if (auto* panel = loseReward->GetTransform().Parent())
                panel->Object().SetActive(false);
        }
        co_await platform::WaitSeconds{2};
        if (!self)
            co_return;
        failMenu->SetActive(true);
        playerMoney->AddMoney(finalReward, false);
        loseReward->text = std::to_string(finalReward);
        if (losePlacing)
            losePlacing->text = PlacingText(carsLeft + 1, all);
    } else {
        playerWon_ = true;
        finalReward = 10000;
        co_await platform::WaitSeconds{2};
        if (!self)
            co_return;
        winMenu->SetActive(true);
        playerMoney->AddMoney(finalReward, false);
        winReward->text = std::to_string(finalReward);
        if (winPlacing)
            winPlacing->text = PlacingText(1, all);
    }
    stop = true;
}

void GameController::DoubleScore() {
    // One doubling per match, and only of a result already paid: every further video would
    // pay again while the menu still showed the doubled figure.
    if (!stop || doubled_)
        return;
    doubled_ = true;
    playerMoney->AddMoney(finalReward, false);
    std::string doubled = std::to_string(finalReward * 2);
    winReward->text = doubled;
    loseReward->text = doubled;
    for (const auto& control : doubleRewardControls) {
        if (control)
            control->SetActive(false);
    }
}

void GameController::CheckScene(const nlohmann::json&, const platform::CheckContext& ctx) {
    auto isSpawner = [](const platform::Component& c) {
        return dynamic_cast<const SpawnPoints*>(&c) != nullptr;
    };
    if (!ctx.Data().FindComponent(isSpawner))
        ctx.Fail("the arena has no SpawnPoints: no cars would be made");
}

void GameController::DescribeFields(platform::FieldList<GameController>& fields) {
    // The match uses the wallet, the menus and the texts without a test.
    fields.Field("anouncer", &GameController::anouncer)
        .Field("playerMoney", &GameController::playerMoney)
        .Required()
        .Field("reward", &GameController::reward)
        .Field("winMenu", &GameController::winMenu)
        .Required()
        .Field("failMenu", &GameController::failMenu)
        .Required()
        .Field("liveTargets", &GameController::liveTargets)
        .Required()
        .Field("winReward", &GameController::winReward)
        .Required()
        .Field("loseReward", &GameController::loseReward)
        .Required()
        .Field("doubleRewardControls", &GameController::doubleRewardControls)
        .Field("winPlacing", &GameController::winPlacing)
        .Field("losePlacing", &GameController::losePlacing)
        .Field("feed", &GameController::feed);
}

}  // namespace crumple::match
