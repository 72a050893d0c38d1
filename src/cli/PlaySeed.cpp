/*
 * Settles the random seed a game starts from and offers a clock reading to use as one.
 */
#include "cli/PlaySeed.h"

#include <chrono>
#include <string>

#include "cli/PlayCommand.h"
#include "platform/core/Log.h"

namespace crumple::cli {

std::uint64_t ChoosePlaySeed(const PlayRequest& request,
                             const std::function<std::uint64_t()>& clock, platform::Log& log) {
    // Returns before the clock is read or anything is logged.
    if (!request.script.empty())
        return request.seed.value_or(FixedScriptSeed);
    // Tests the optional itself, so --seed 0 counts as given.
    std::uint64_t seed = request.seed ? *request.seed : clock();
    std::string number = std::to_string(seed);
    log.Info("playing with seed " + number + " (replay with --seed " + number + ")");
    return seed;
}

std::uint64_t ClockSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace crumple::cli
