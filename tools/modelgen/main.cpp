// crumple-modelgen: builds the game's car, arena and pickup models in code and writes them as
// glTF under the assets folder. Run by hand; its output is committed.
#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "CarBuilder.h"
#include "GltfWriter.h"
#include "PreviewRenderer.h"
#include "platform/render/model/ModelLoader.h"

using namespace crumple::modelgen;

int main(int argc, char** argv) {
    CLI::App app{"Builds the car, arena and pickup models and writes them as glTF"};
    std::filesystem::path assets = CRUMPLE_ASSET_DIR;
    std::filesystem::path preview;
    app.add_option("--assets", assets, "the assets folder: templates are read, models written")
        ->check(CLI::ExistingDirectory);
    app.add_option("--preview", preview,
                   "also draw side, front and top views of each model as PNG");
    CLI11_PARSE(app, argc, argv);
    try {
        for (const CarStyle& style : CarStyles()) {
            CarLayout layout = CarLayout::Read(assets, style.name);
            std::filesystem::path file = assets / "models" / "cars" / (style.name + ".gltf");
            WriteGltf(BuildCar(style, layout), file);
            std::cout << "wrote " << file.string() << "\n";
            if (!preview.empty()) {
                // Drawn from the file as the game loads it, so the preview shows what was written.
                std::filesystem::create_directories(preview);
                WritePreview(*crumple::platform::LoadModelFile(file),
                             preview / (style.name + ".png"));
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "crumple-modelgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
