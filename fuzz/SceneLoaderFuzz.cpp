// Feeds arbitrary bytes to the loader as an arena scene or as a car or weapon template: parses
// and checks it, and builds the scene's objects (or a clone of the template in an empty scene),
// without playing a frame. A data error is the expected answer to broken data; a crash, a
// sanitizer report or any other exception is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzInput.h"
#include "match/MatchComponents.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace crumple;
    std::optional<fuzz::FuzzInput> input = fuzz::FuzzInput::From(data, size);
    if (!input)
        return 0;
    fuzz::InputAssets assets(*input);
    platform::App app({assets.Root(), 1}, platform::PrefsStore::InMemory(),
                      platform::Log(std::make_shared<fuzz::DiscardLog>()));
    match::RegisterGameComponents(app.Registry());
    try {
        if (input->IsScene()) {
            app.LoadSceneNow(fuzz::FuzzScene);
        } else {
            std::string name = input->AssetName();
            platform::TemplateRef clone{name, app.Assets().LoadTemplate(name)};
            app.LoadEmptyScene().Instantiate(clone, {}, platform::Quat::Identity());
        }
    } catch (const platform::DataError&) {
    }
    return 0;
}
