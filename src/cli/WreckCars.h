#pragma once

#include <optional>
#include <string>
#include <vector>

namespace crumple::platform {
class Scene;
}

namespace crumple::cli {

/// Knocks cars of the running match out at once, as a health run down to nothing would: the
/// words "player", "opponents" (every opponent still in play), "opponents COUNT" (the first
/// COUNT of them in roster order) or the scene path of a car still in play. Scripts use it to
/// reach a win, a placing or a fail whatever the driving did. Answers what went wrong, or "".
std::string WreckCars(platform::Scene& scene, const std::vector<std::string>& words);

/// The replay event of a wreck ("wreck opponents 2"), and the wreck it stands for when `event`
/// is one: what went wrong, "" when it was done, nothing when it is no wreck.
std::string WreckEvent(const std::vector<std::string>& words);
std::optional<std::string> ReplayWreck(platform::Scene& scene, const std::string& event);

}  // namespace crumple::cli
