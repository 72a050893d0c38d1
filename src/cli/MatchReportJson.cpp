/*
 * Turns a match report into a JSON object and back, with the key names as the contract between the
 * two functions. Most fields are required: they are always written, and reading them throws when
 * the key is missing. The error text and the double reward are written only when set, and their
 * absence reads back as an empty string and an empty optional. A field added to one function needs
 * its counterpart in the other.
 */
#include "cli/MatchReportJson.h"

#include "platform/scene/Json.h"

namespace crumple::cli {

nlohmann::json ToJson(const match::MatchReport& r) {
    // Made an array explicitly, so that a match without eliminations writes [] and not null.
    nlohmann::json eliminations = nlohmann::json::array();
    for (const auto& e : r.eliminations) {
        eliminations.push_back(
            {{"time", e.time}, {"car", e.car}, {"player", e.player}, {"carsLeft", e.carsLeft}});
    }
    nlohmann::json dents = nlohmann::json::array();
    for (const auto& d : r.dents) {
        dents.push_back({{"car", d.car},
                         {"player", d.player},
                         {"hullDamage", d.hullDamage},
                         {"panesBroken", d.panesBroken},
                         {"panes", d.panes},
                         {"dentCoins", d.dentCoins}});
    }
    nlohmann::json pickups = nlohmann::json::array();
    for (const auto& p : r.pickups) {
        nlohmann::json taken = nlohmann::json::object();
        // The index into taken is the PickUpType value, but the count is stored under the type's
        // name, so renumbering the enum does not change what a written report means. Types with a
        // count of zero are written too, and the reader relies on that.
        for (std::size_t i = 0; i < p.taken.size(); ++i)
            taken[pickups::PickUpTypeName(static_cast<pickups::PickUpType>(i))] = p.taken[i];
        pickups.push_back({{"car", p.car}, {"player", p.player}, {"taken", taken}});
    }
    nlohmann::json match = {{"finished", r.finished},
                            {"won", r.won},
                            {"draw", r.draw},
                            {"placing", r.placing},
                            {"reward", r.reward},
                            {"duration", r.duration},
                            {"cars", r.cars},
                            {"coinsBefore", r.coinsBefore},
                            {"coinsAfter", r.coinsAfter},
                            {"eliminations", eliminations},
                            {"dents", dents},
                            {"dentCoins", r.dentCoins},
                            {"dentCoinsPending", r.dentCoinsPending},
                            {"pickups", pickups},
                            {"minesLaid", r.minesLaid},
                            {"carsStunned", r.carsStunned}};
    if (!r.error.empty())
        match["error"] = r.error;
    // This binds the optional itself and tests whether it holds a value. A report without the key
    // had no video entry at all, which differs from an entry whose shown is false.
    if (const auto& v = r.doubleReward) {
        match["doubleReward"] = {{"shown", v->shown}, {"paid", v->paid}};
        // The result goes out only together with a network; without one, both read back as empty
        // strings.
        if (!v->network.empty()) {
            match["doubleReward"]["network"] = v->network;
            match["doubleReward"]["result"] = v->result;
        }
    }
    return match;
}

match::MatchReport MatchReportFromJson(const nlohmann::json& json) {
    match::MatchReport r;
    r.finished = json.at("finished").get<bool>();
    r.won = json.at("won").get<bool>();
    r.draw = json.at("draw").get<bool>();
    r.placing = json.at("placing").get<int>();
    r.reward = json.at("reward").get<int>();
    r.duration = json.at("duration").get<double>();
    r.cars = json.at("cars").get<int>();
    r.coinsBefore = json.at("coinsBefore").get<int>();
    r.coinsAfter = json.at("coinsAfter").get<int>();
    for (const auto& e : json.at("eliminations")) {
        // The values are matched by position, so they must follow the member order of the
        // elimination type: time, car, player, carsLeft.
        r.eliminations.push_back({e.at("time").get<double>(), e.at("car").get<std::string>(),
                                  e.at("player").get<bool>(), e.at("carsLeft").get<int>()});
    }
    for (const auto& d : json.at("dents")) {
        match::CarDents dents;
        dents.car = d.at("car").get<std::string>();
        dents.player = d.at("player").get<bool>();
        // JSON holds the number as a double, and a float widened to double narrows back to the
        // same value.
        dents.hullDamage = d.at("hullDamage").get<float>();
        dents.panesBroken = d.at("panesBroken").get<int>();
        dents.panes = d.at("panes").get<int>();
        dents.dentCoins = d.at("dentCoins").get<int>();
        r.dents.push_back(std::move(dents));
    }
    r.dentCoins = json.at("dentCoins").get<int>();
    r.dentCoinsPending = json.at("dentCoinsPending").get<int>();
    for (const auto& p : json.at("pickups")) {
        match::CarPickups taken;
        taken.car = p.at("car").get<std::string>();
        taken.player = p.at("player").get<bool>();
        for (std::size_t i = 0; i < taken.taken.size(); ++i) {
            auto kind = static_cast<pickups::PickUpType>(i);
            // Throws if any type's name is missing, so a report written before a new pick-up type
            // was added no longer reads.
            taken.taken[i] = p.at("taken").at(pickups::PickUpTypeName(kind)).get<int>();
        }
        r.pickups.push_back(std::move(taken));
    }
    r.minesLaid = json.at("minesLaid").get<int>();
    r.carsStunned = json.at("carsStunned").get<int>();
    r.error = json.value("error", std::string());
    if (json.contains("doubleReward")) {
        const nlohmann::json& v = json.at("doubleReward");
        // Also filled by position: shown, network, result, paid. Only the two strings have
        // defaults; an entry without shown or paid throws.
        r.doubleReward =
            match::DoubleRewardVideo{v.at("shown").get<bool>(), v.value("network", std::string()),
                                     v.value("result", std::string()), v.at("paid").get<int>()};
    }
    return r;
}

}  // namespace crumple::cli
