/*
 * Wrecks cars of a running match on a worded command and turns such commands into event text and
 * back. WreckCars picks the cars from the match's roster and runs down their health through Wreck;
 * WreckEvent and ReplayWreck carry the same words through a single line of text. Problems come
 * back as a message, and an empty string means success.
 */
#include "cli/WreckCars.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "combat/CarHealth.h"
#include "match/GameController.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"

namespace crumple::cli {

namespace {

/// More than any health a car template gives; taken unscaled, so armour does not soften it.
constexpr int WreckingBlow = 1000000;

// Goes through the health component rather than removing the car itself, so the match reacts as it
// does to other health changes.
std::string Wreck(platform::VehicleController& car) {
    auto* health = car.Object().GetComponent<combat::CarHealth>();
    if (!health)
        return car.Object().name + " has no health to run down";
    health->ChangeHealth(-WreckingBlow);
    return {};
}

}  // namespace

std::string WreckCars(platform::Scene& scene, const std::vector<std::string>& words) {
    match::GameController* referee = match::GameController::Instance();
    // The referee is a single global instance, so it must also belong to the scene that was asked
    // about.
    if (!referee || &referee->GetScene() != &scene)
        return "scene " + scene.Name() + " has no match to wreck cars in";
    // Copied: a wrecked car leaves the roster at once.
    std::vector<platform::VehicleController*> inPlay;
    for (const auto& car : referee->targets) {
        if (car)
            inPlay.push_back(car.Get());
    }
    platform::VehicleController* player = referee->player.Get();
    auto isInPlay = [&](const platform::VehicleController* car) {
        return car && std::find(inPlay.begin(), inPlay.end(), car) != inPlay.end();
    };

    // Needs at least one word; at() throws std::out_of_range on an empty list.
    const std::string& what = words.at(0);
    if (what == "player") {
        if (words.size() > 1)
            return "wreck player takes no count";
        if (!isInPlay(player))
            return "the player's car is out of the match already";
        return Wreck(*player);
    }
    if (what == "opponents") {
        // The roster holds the player's car as well; without this it could be wrecked as an
        // opponent.
        std::erase(inPlay, player);
        int available = static_cast<int>(inPlay.size());
        int count = available;
        if (words.size() > 1) {
            const std::string& word = words[1];
            auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
            // The whole word must be a number: "2x" stops at the x and is refused, and so are
            // "+2", "0" and a value too large for int.
            if (error != std::errc{} || end != word.data() + word.size() || count < 1)
                return "the count of opponents must be a whole number from 1, not '" + word + "'";
        }
        if (available == 0)
            return "no opponent is in play";
        // Refused before any blow falls, so asking for too many wrecks none.
        if (count > available)
            return "only " + std::to_string(available) + " opponents are in play, not " +
                   std::to_string(count);
        // Takes opponents in roster order. A problem stops the loop, but cars before it stay
        // wrecked.
        for (int i = 0; i < count; ++i) {
            if (std::string problem = Wreck(*inPlay[static_cast<std::size_t>(i)]); !problem.empty())
                return problem;
        }
        return {};
    }
    if (words.size() > 1)
        return "wreck PATH takes no count";
    platform::SceneObject* object = scene.Find(what);
    if (!object)
        return "no object " + what + " in scene " + scene.Name();
    auto* car = object->GetComponent<platform::VehicleController>();
    if (!car)
        return what + " is not a car";
    // A car can still be found in the scene after it has left the roster, so being found is not
    // enough.
    if (!isInPlay(car))
        return what + " is out of the match already";
    return Wreck(*car);
}

// Joins the words with single spaces: "opponents" and "2" give "wreck opponents 2". ReplayWreck
// splits at whitespace, so a word must contain none to come back whole.
std::string WreckEvent(const std::vector<std::string>& words) {
    std::string event = "wreck";
    for (const auto& word : words)
        event += " " + word;
    return event;
}

std::optional<std::string> ReplayWreck(platform::Scene& scene, const std::string& event) {
    std::istringstream text(event);
    std::string word;
    text >> word;
    // No value means the event is of another sort, which differs from an empty string, a wreck
    // that succeeded.
    if (word != "wreck")
        return std::nullopt;
    std::vector<std::string> words;
    while (text >> word)
        words.push_back(word);
    return WreckCars(scene, words);
}

}  // namespace crumple::cli
