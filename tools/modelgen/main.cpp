// crumple-modelgen: builds the game's car, arena and pickup models in code and writes them as
// glTF under the assets folder. Run by hand; its output is committed.
#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "ArenaBuilder.h"
#include "CarBuilder.h"
#include "GltfWriter.h"
#include "PreviewRenderer.h"
#include "ScenePreview.h"
#include "platform/render/model/ModelLoader.h"

using namespace crumple::modelgen;

namespace {

void WriteCars(const std::filesystem::path& assets, const std::filesystem::path& preview) {
    for (const CarStyle& style : CarStyles()) {
        CarLayout layout = CarLayout::Read(assets, style.name);
        std::filesystem::path file = assets / "models" / "cars" / (style.name + ".gltf");
        WriteGltf(BuildCar(style, layout), file);
        std::cout << "wrote " << file.string() << "\n";
        // Drawn from the file as the game loads it, so the preview shows what was written.
        if (!preview.empty())
            WritePreview(*crumple::platform::LoadModelFile(file), preview / (style.name + ".png"));
    }
}

void WriteArena(const std::filesystem::path& assets, const std::filesystem::path& preview) {
    std::filesystem::path file = assets / "models" / "arena" / "Arena.gltf";
    WriteGltf(BuildArena(ArenaLayout::Read(assets)), file);
    std::cout << "wrote " << file.string() << "\n";
    if (preview.empty())
        return;
    // From above, from a high corner like the overview camera, from behind a car at a spawn
    // point like the follow camera, and close to a corner.
    const std::vector<PreviewCamera> cameras = {{{0, 200, 0}, {0, 0, 0}, 60, 176},
                                                {{-92, 52, -92}, {0, -6, 0}, 55, 0},
                                                {{0, 3.4f, -61.5f}, {0, 2.1f, -55}, 60, 0},
                                                {{64, 3.5f, 62}, {74, 0.5f, 72}, 60, 0}};
    WriteScenePreview(*crumple::platform::LoadModelFile(file), cameras, preview / "Arena.png");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds the car, arena and pickup models and writes them as glTF"};
    std::filesystem::path assets = CRUMPLE_ASSET_DIR;
    std::filesystem::path preview;
    app.add_option("--assets", assets, "the assets folder: templates are read, models written")
        ->check(CLI::ExistingDirectory);
    app.add_option("--preview", preview, "also draw each model into a PNG in this folder");
    CLI11_PARSE(app, argc, argv);
    try {
        if (!preview.empty())
            std::filesystem::create_directories(preview);
        WriteCars(assets, preview);
        WriteArena(assets, preview);
    } catch (const std::exception& e) {
        std::cerr << "crumple-modelgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
