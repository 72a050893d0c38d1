// Feeds arbitrary bytes to the loader as an arena scene or as a car or weapon template, then
// plays a second of the match on what loaded. A data error is the expected answer to broken data; a
// crash, a sanitizer report or any other exception is a fault.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

/// The templates an input may stand for, by the first byte's value modulo 4 (0 is a scene).
constexpr const char* Templates[] = {"templates/cars/Van.json", "templates/weapons/Mine.json",
                                     "templates/weapons/StunBeam.json"};

/// A private copy of the game's assets that each input overwrites one file of.
struct Workspace {
    Workspace() {
        root = fs::temp_directory_path() / ("crumple-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(CRUMPLE_ASSET_DIR, root, fs::copy_options::recursive);
        for (const char* name : Templates) {
            std::ifstream original(root / name, std::ios::binary);
            originals.emplace_back(std::istreambuf_iterator<char>(original),
                                   std::istreambuf_iterator<char>());
        }
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void Write(const fs::path& relative, std::string_view content) const {
        std::ofstream(root / relative, std::ios::binary | std::ios::trunc)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    fs::path root;
    std::vector<std::string> originals;  ///< the templates' own content, in Templates' order
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workspace workspace;
    using namespace crumple;
    if (size == 0)
        return 0;
    // The first byte picks what the rest is: modulo 4, 0 for an arena scene with the real cars,
    // 1 to 3 for one of the Templates in the real arena ('0' and '1' lead the scene and car
    // seeds of the corpus).
    std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
    int kind = data[0] % 4;
    for (std::size_t i = 0; i < std::size(Templates); ++i) {
        bool chosen = kind == static_cast<int>(i) + 1;
        workspace.Write(Templates[i], chosen ? content : std::string_view(workspace.originals[i]));
    }
    match::MatchSettings settings;
    settings.timeLimit = 1;
    if (kind == 0) {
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
