#include <ostream>

#include "cli/ReplayCommand.h"
#include "cli/ShotCommand.h"
#include "cli/SimCommand.h"
#include "platform/render/window/SdlWindow.h"
#include "platform/ui/imgui/ImGuiPainter.h"

// The commands of the browser build that differ from the desktop's: a page has no offscreen
// renderer and no processes, so shot and sim are desktop commands, and a script draws its
// screenshots on the page's canvas.
namespace crumple::cli {

int RunShotCommand(const ShotRequest&, const std::filesystem::path&, std::ostream&,
                   std::ostream& err) {
    err << "crumple: shot renders offscreen, which a browser cannot; run it on the desktop\n";
    return 2;
}

int RunSimCommand(const SimRequest&, const std::filesystem::path&, const std::filesystem::path&,
                  std::ostream&, std::ostream& err) {
    err << "crumple: sim plays headless matches, which need the desktop build\n";
    return 2;
}

int RunReplayCommand(const ReplayRequest&, const std::filesystem::path&, const Environment&,
                     std::ostream&, std::ostream& err) {
    err << "crumple: replay is a desktop command for now\n";
    return 2;
}

ScriptPicture MakeScriptPicture(int width, int height, const std::filesystem::path& assetFolder,
                                bool) {
    platform::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    auto canvas = std::make_unique<platform::SdlWindow>(settings);
    canvas->SetOverlay(std::make_unique<platform::ImGuiPainter>(assetFolder));
    ScriptPicture picture;
    picture.read = [drawn = canvas.get()] { return drawn->ReadPixels(); };
    picture.renderer = std::move(canvas);
    return picture;
}

}  // namespace crumple::cli
