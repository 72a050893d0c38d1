#include "match/MatchRunner.h"

#include <iomanip>
#include <memory>
#include <sstream>

#include "ads/AdsManager.h"
#include "combat/Car1.h"
#include "combat/CarGlass.h"
#include "combat/CarHealth.h"
#include "combat/DeformableMesh.h"
#include "garage/PlayerMoney.h"
#include "match/GameController.h"
#include "match/Reward.h"
#include "match/SpawnPoints.h"
#include "pickups/CarPickUpManager.h"
#include "platform/app/App.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneData.h"
#include "platform/vehicle/AutopilotDevice.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "weapons/CarStopper.h"
#include "weapons/UsableUpgrade.h"

namespace crumple::match {

namespace {

/// Follows the cars of the match from outside, the way the screen shows them to a player.
class RosterWatch {
public:
    /// Takes the roster as the spawner filled it; cars are named by model and place in it.
    explicit RosterWatch(const GameController& controller) {
        int place = 0;
        for (const auto& car : controller.targets) {
            ++place;
            bool player = car == controller.player.Get();
            std::string model = car->Object().name;
            cars_.push_back({car, car->Object().GetComponent<combat::CarHealth>(),
                             player ? "you (" + model + ")" : model + " #" + std::to_string(place),
                             player, false});
        }
    }

    /// Reports the cars eliminated since the last call and changes of the live counter.
    void Update(const GameController& controller, double now, const MatchRunner::Observer& observer,
                MatchReport& report) {
        std::vector<Elimination> fresh;
        for (auto& car : cars_) {
            if (car.reported || !car.health || !car.health->isDead)
                continue;
            car.reported = true;
            // A winner wrecked while the win menu is on its way has still won: the match's
            // eliminations end with the last opponent's.
            if (!controller.PlayerWon())
                fresh.push_back({now, car.label, car.player, 0});
        }
        int running = 0;
        for (const auto& car : cars_)
            running += car.health && !car.health->isDead ? 1 : 0;
        for (auto& e : fresh) {
            e.carsLeft = running;
            if (e.player)
                report.placing = running + 1;
            report.eliminations.push_back(e);
            if (observer.eliminated)
                observer.eliminated(e);
        }
        int counter = static_cast<int>(controller.targets.size());
        if ((counter != lastCounter_ || controller.all != lastAll_) && observer.counterChanged) {
            observer.counterChanged(counter, controller.all);
        }
        lastCounter_ = counter;
        lastAll_ = controller.all;
    }

    /// The dents of every car as they stand now.
    std::vector<CarDents> Dents() const {
        std::vector<CarDents> dents;
        for (const auto& car : cars_) {
            CarDents d{car.label, car.player, 0, 0, 0, 0};
            if (platform::VehicleController* controller = car.controller.Get()) {
                platform::SceneObject& root = controller->Object();
                if (auto* link = root.GetComponent<combat::Car1>(); link && link->CarHullDeformable)
                    d.hullDamage = link->CarHullDeformable->StructuralDamage();
                for (combat::CarGlass* pane : root.GetComponentsInChildren<combat::CarGlass>()) {
                    ++d.panes;
                    d.panesBroken += pane->IsBroken() ? 1 : 0;
                }
                for (combat::DeformableMesh* part :
                     root.GetComponentsInChildren<combat::DeformableMesh>())
                    d.dentCoins += part->coinsPaid;
            }
            dents.push_back(d);
        }
        return dents;
    }

    /// The pickups every car has taken so far.
    std::vector<CarPickups> Pickups() const {
        std::vector<CarPickups> taken;
        for (const auto& car : cars_) {
            CarPickups p{car.label, car.player, {}};
            if (platform::VehicleController* controller = car.controller.Get()) {
                if (auto* manager = controller->Object().GetComponent<pickups::CarPickUpManager>())
                    p.taken = manager->Taken();
            }
            taken.push_back(p);
        }
        return taken;
    }

    /// The mines the cars laid and the stuns they took so far.
    void Weapons(MatchReport& report) const {
        for (const auto& car : cars_) {
            platform::VehicleController* controller = car.controller.Get();
            if (!controller)
                continue;
            platform::SceneObject& root = controller->Object();
            for (auto* weapon : root.GetComponents<weapons::UsableUpgrade>()) {
                if (weapon->Type() == pickups::PickUpType::Mine)
                    report.minesLaid += weapon->UseCount();
            }
            if (auto* stopper = root.GetComponent<weapons::CarStopper>())
                report.carsStunned += stopper->StopCount();
        }
    }

private:
    struct Car {
        platform::Ref<platform::VehicleController> controller;
        platform::Ref<combat::CarHealth> health;
        std::string label;
        bool player;
        bool reported;
    };
    std::vector<Car> cars_;
    int lastCounter_ = -1;
    int lastAll_ = -1;
};

/// The game plays on under a result menu, and the hit-reward ticker pays a burst a second after
/// its last hit; the report waits for that payment as a player looking at the menu would, for
/// at most this long (s). A wreck rammed on and on past it leaves its coins pending.
constexpr double SettleSeconds = 10;

/// Why the match cannot go on: a body the physics gave a non-finite value; empty when all is well.
std::string NonFiniteBodyError(platform::Scene& scene, double now) {
    auto* world = platform::PhysicsWorld::Of(scene);
    platform::Rigidbody* body = world ? world->FindNonFiniteBody() : nullptr;
    if (!body)
        return {};
    std::ostringstream text;
    text << "the physics gave '" << body->Object().name
         << "' a position or speed that is not a finite number at " << std::fixed
         << std::setprecision(2) << now << " s; the match was stopped";
    return text.str();
}

}  // namespace

int CarPickups::Total() const {
    int total = 0;
    for (int n : taken)
        total += n;
    return total;
}

void MatchRunner::ApplyCarsCount(platform::Scene& scene) const {
    auto* spawner = scene.FindObjectOfType<SpawnPoints>();
    if (!settings_.carsCount || !spawner)
        return;
    int asked = *settings_.carsCount;
    if (asked < 1 || asked > spawner->MaxCars()) {
        throw CarCountError("the arena '" + settings_.scene + "' holds 1 to " +
                            std::to_string(spawner->MaxCars()) + " cars (" +
                            std::to_string(spawner->spawnPoint.size()) + " spawn points, " +
                            std::to_string(spawner->carTemplates.size()) +
                            " car models for the opponents); asked for " + std::to_string(asked));
    }
    spawner->carsCount = asked;
}

void MatchRunner::CheckPlayerCar(platform::Scene& scene) const {
    const auto* spawner = scene.FindObjectOfType<SpawnPoints>();
    if (!settings_.playerCar || !spawner)
        return;
    if (std::string problem = spawner->CarChoiceProblem(*settings_.playerCar); !problem.empty())
        throw CarChoiceError("'" + settings_.scene + "': " + problem);
}

DoubleRewardVideo MatchRunner::WatchDoubleReward(const GameController& controller) {
    DoubleRewardVideo watched;
    ads::AdsManager* manager = ads::AdsManager::Instance();
    if (!manager)
        return watched;
    platform::AdRuntime& networks = app_.Ads().Runtime();
    std::uint64_t asked = networks.ShowsAsked();
    watched.shown = manager->ShowAdsReward(ads::AdsManager::DoubleScoreReward);
    if (!watched.shown)
        return watched;
    // The video plays on real time, which a headless frame advances like game time; the
    // network reports its end on the frame after. A stuck video is given up on.
    double limit = app_.Time().Time() + 3600;
    do {
        app_.Frame(settings_.frameSeconds);
    } while ((networks.Busy() || networks.ShowsAsked() == asked) && app_.Time().Time() < limit);
    app_.Frame(settings_.frameSeconds);
    if (const auto& last = networks.LastVideo(); last && networks.ShowsAsked() > asked) {
        watched.network = platform::AdNetworkName(last->network);
        watched.result = platform::AdResultName(last->result);
    }
    // Hit rewards may reach the wallet while the video plays; the video itself paid the match
    // reward once more when the manager settled the request.
    watched.paid = manager->rewardType == ads::AdsManager::NoReward ? controller.finalReward : 0;
    return watched;
}

void MatchRunner::SettleHitRewards(const GameController& controller) {
    double limit = app_.Time().Time() + SettleSeconds;
    for (;;) {
        const Reward* ticker = controller.reward.Get();
        if (!ticker || ticker->delayOn <= 0 || app_.Time().Time() >= limit)
            return;
        app_.Frame(settings_.frameSeconds);
    }
}

MatchReport MatchRunner::Run(const Observer& observer) {
    MatchReport report;
    platform::Scene& scene = app_.LoadSceneNow(settings_.scene);
    ApplyCarsCount(scene);
    CheckPlayerCar(scene);
    if (settings_.autopilot) {
        if (auto* registry = platform::VehicleRegistry::Of(scene)) {
            registry->SetPlayerInput(std::make_unique<platform::AutopilotDevice>());
        }
    }
    app_.Frame(settings_.frameSeconds);  // the first frame spawns the cars and loads the wallet
    GameController* controller = GameController::Instance();
    if (!controller) {
        throw platform::DataError(app_.Assets().LoadScene("scenes/" + settings_.scene)->file,
                                  "/objects",
                                  "the scene has no GameController: no match can be played in it");
    }
    report.cars = controller->all;
    report.coinsBefore = controller->playerMoney->GetMoney();

    RosterWatch watch(*controller);
    platform::GameTime& time = app_.Time();
    while (!controller->stop && time.TimeSinceSceneLoad() < settings_.timeLimit) {
        watch.Update(*controller, time.TimeSinceSceneLoad(), observer, report);
        app_.Frame(settings_.frameSeconds);
        if (observer.frame)
            observer.frame();
        report.error = NonFiniteBodyError(scene, time.TimeSinceSceneLoad());
        if (!report.error.empty())
            break;
    }
    watch.Update(*controller, time.TimeSinceSceneLoad(), observer, report);
    report.duration = time.TimeSinceSceneLoad();
    report.finished = controller->stop && report.error.empty();
    if (report.finished) {
        report.won = controller->winMenu->ActiveSelf();
        // The player's elimination with nobody left behind: the placing the watch saw is 1.
        report.draw = !report.won && report.placing == 1;
        if (report.won)
            report.placing = 1;
        report.reward = controller->finalReward;
    } else {
        report.placing = 0;
    }
    if (settings_.watchDoubleReward && report.finished)
        report.doubleReward = WatchDoubleReward(*controller);
    if (report.finished)
        SettleHitRewards(*controller);
    report.coinsAfter = controller->playerMoney->GetMoney();
    report.dents = watch.Dents();
    // The cars' figures count what their dents put into the ticker; what it still holds has
    // not reached the wallet.
    if (const Reward* ticker = controller->reward.Get())
        report.dentCoinsPending = ticker->money;
    for (const CarDents& d : report.dents)
        report.dentCoins += d.dentCoins;
    report.dentCoins -= report.dentCoinsPending;
    report.pickups = watch.Pickups();
    watch.Weapons(report);
    return report;
}

}  // namespace crumple::match
