// Feeds arbitrary bytes to the loader as an arena scene or as a car template, then plays a
// second of the match on what loaded. A data error is the expected answer to broken data; a
// crash, a sanitizer report or any other exception is a fault.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include <unistd.h>

#include "match/MatchComponents.h"
#include "match/MatchRunner.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/DataError.h"

namespace {

namespace fs = std::filesystem;

class DiscardLog : public crumple::platform::LogSink {
public:
    void Write(crumple::platform::LogLevel, std::string_view) override {}
};

/// A private copy of the game's assets that each input overwrites one file of.
struct Workspace {
    Workspace() {
        root = fs::temp_directory_path() / ("crumple-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(CRUMPLE_ASSET_DIR, root, fs::copy_options::recursive);
        std::ifstream original(root / CarTemplate, std::ios::binary);
        carTemplate.assign(std::istreambuf_iterator<char>(original), {});
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void Write(const fs::path& relative, std::string_view content) const {
        std::ofstream(root / relative, std::ios::binary | std::ios::trunc)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    static constexpr const char* CarTemplate = "templates/cars/Van.json";
    fs::path root;
    std::string carTemplate;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workspace workspace;
    using namespace crumple;
    if (size == 0)
        return 0;
    // The first byte picks what the rest is: odd for a car template in the real arena, even for
    // an arena scene with the real cars.
    std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
    bool asTemplate = (data[0] & 1) != 0;
    workspace.Write(Workspace::CarTemplate, asTemplate ? content : workspace.carTemplate);
    match::MatchSettings settings;
    settings.timeLimit = 1;
    if (!asTemplate) {
        workspace.Write("scenes/Fuzz.json", content);
        settings.scene = "Fuzz";
    }
    platform::App app({workspace.root, 1}, platform::PrefsStore::InMemory(),
                      platform::Log(std::make_shared<DiscardLog>()));
    match::RegisterGameComponents(app.Registry());
    try {
        match::MatchRunner(app, settings).Run();
    } catch (const platform::DataError&) {
    } catch (const match::CarCountError&) {
    }
    return 0;
}
