// One whole six-car match in the arena, headless, with the player's car on autopilot.
// The batch of 20 as `crumple sim --matches 20 --seed 1` plays it.
// Read "simulated_s/s": simulated seconds per wall-clock second on one core.
#include <benchmark/benchmark.h>

#include "match/MatchComponents.h"
#include "match/MatchRunner.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"

namespace {

using namespace crumple;

void BM_SixCarMatch(benchmark::State& state) {
    // One app for the whole batch, as `crumple sim` plays it: what a run builds once is shared.
    platform::App app({CRUMPLE_ASSET_DIR, 1}, platform::PrefsStore::InMemory());
    app.SetPresents(false);
    match::RegisterGameComponents(app.Registry());
    double simulated = 0;
    for (auto _ : state) {
        match::MatchSettings settings;
        settings.carsCount = 6;
        match::MatchReport report = match::MatchRunner(app, settings).Run();
        simulated += report.duration;
        benchmark::DoNotOptimize(report);
    }
    state.counters["simulated_s/s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["match_s"] =
        benchmark::Counter(simulated / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SixCarMatch)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
