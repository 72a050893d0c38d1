// Feeds arbitrary bytes to the loader as an arena scene or as a car or weapon template, then
// plays a second of the match on what loaded. A data error is the expected answer to broken data;
// a crash, a sanitizer report or any other exception is a fault. Slow (every input plays a
// match): for long runs; the loader's own target covers more inputs in a short one.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzInput.h"
#include "match/MatchComponents.h"
#include "match/MatchRunner.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/DataError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace crumple;
    std::optional<fuzz::FuzzInput> input = fuzz::FuzzInput::From(data, size);
    if (!input)
        return 0;
    fuzz::InputAssets assets(*input);
    match::MatchSettings settings;
    settings.timeLimit = 1;
    if (input->IsScene())
        settings.scene = fuzz::FuzzScene;
    platform::App app({assets.Root(), 1}, platform::PrefsStore::InMemory(),
                      platform::Log(std::make_shared<fuzz::DiscardLog>()));
    match::RegisterGameComponents(app.Registry());
    try {
        match::MatchRunner(app, settings).Run();
    } catch (const platform::DataError&) {
    } catch (const match::CarCountError&) {
    }
    return 0;
}
