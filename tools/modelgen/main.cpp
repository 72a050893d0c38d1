// crumple-modelgen: builds the game's car, arena and pickup models in code and writes them as
// glTF under the assets folder. Run by hand; its output is committed.
#include <exception>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "ArenaBuilder.h"
#include "CarBuilder.h"
#include "DiscPainter.h"
#include "GarageBuilder.h"
#include "GltfWriter.h"
#include "HudIconPainter.h"
#include "IconPainter.h"
#include "LogoPainter.h"
#include "PickupBuilder.h"
#include "PngWriter.h"
#include "PreviewRenderer.h"
#include "ScenePreview.h"
#include "WeaponBuilder.h"
#include "platform/render/model/ModelLoader.h"

using namespace crumple::modelgen;

namespace {

// The style's name ties everything together: it selects the layout read from the assets, names the
// glTF file and names both previews, Name.png and NameAround.png.
void WriteCars(const std::filesystem::path& assets, const std::filesystem::path& preview) {
    for (const CarStyle& style : CarStyles()) {
        CarLayout layout = CarLayout::Read(assets, style.name);
        std::filesystem::path file = assets / "models" / "cars" / (style.name + ".gltf");
        // The file has to be complete before the preview step below, which loads it back from disk
        // instead of drawing the draft.
        WriteGltf(BuildCar(style, layout), file);
        std::cout << "wrote " << file.string() << "\n";
        // Drawn from the file as the game loads it, so the preview shows what was written.
        if (!preview.empty()) {
            auto model = crumple::platform::LoadModelFile(file);
            WritePreview(*model, preview / (style.name + ".png"));
            // Three-quarter views from the front right and the rear left.
            WriteScenePreview(
                *model,
                {{{4, 2.5f, 5}, {0, 0.6f, 0}, 50, 0}, {{-4, 1.5f, -5}, {0, 0.6f, 0}, 50, 0}},
                preview / (style.name + "Around.png"));
        }
    }
}

// The layout is read from the assets folder, so the arena depends on what lies there as well as on
// the code.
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
    // Only the first camera has a span above 0, so it looks straight down and covers 176 m; the
    // other three have span 0 and use their field of view. All four views land side by side in one
    // image.
    WriteScenePreview(*crumple::platform::LoadModelFile(file), cameras, preview / "Arena.png");
}

void WritePickups(const std::filesystem::path& assets, const std::filesystem::path& preview) {
    // Gathers the loaded pickups under one empty root, so that they can be drawn together as if
    // they were a single model. It stays empty when no preview is asked for.
    crumple::platform::ModelAsset lineup;
    // With a step of 2 m, six pickups stand at x = -5, -3, -1, 1, 3 and 5, which centres the row
    // on x = 0, where both cameras aim. Another number of pickups needs another start.
    float x = -5;
    for (const PickupStyle& style : PickupStyles()) {
        std::filesystem::path file = assets / "models" / "pickups" / (style.name + ".gltf");
        WriteGltf(BuildPickup(style), file);
        std::cout << "wrote " << file.string() << "\n";
        if (preview.empty())
            continue;
        auto model = crumple::platform::LoadModelFile(file);
        WritePreview(*model, preview / (style.name + ".png"));
        lineup.root.children.push_back(model->root);
        // Replaces the copied root's own position. The nodes below are posed relative to it, so
        // the whole pickup moves along, up to the 1.2 m height the cameras look at.
        lineup.root.children.back().position = {x, 1.2f, 0};
        x += 2;
    }
    // All six side by side, seen from 10 m and from 30 m, as a driver meets them.
    if (!preview.empty())
        WriteScenePreview(
            lineup, {{{1.5f, 2.5f, 10}, {0, 1.2f, 0}, 60, 0}, {{4, 3, 30}, {0, 1.2f, 0}, 60, 0}},
            preview / "Pickups.png");
}

void WriteWeapons(const std::filesystem::path& assets, const std::filesystem::path& preview) {
    // Both models are built before either is written, and each is paired with the name that its
    // glTF file and its preview share.
    const std::pair<const char*, DraftModel> weapons[] = {{"Mine", BuildMine()},
                                                          {"StunBeam", BuildStunBeam()}};
    for (const auto& [name, model] : weapons) {
        std::filesystem::path file = assets / "models" / "weapons" / (std::string(name) + ".gltf");
        WriteGltf(model, file);
        std::cout << "wrote " << file.string() << "\n";
        if (!preview.empty())
            WriteScenePreview(*crumple::platform::LoadModelFile(file),
                              {{{0.9f, 0.8f, 1.2f}, {0, 0.05f, 0}, 50, 0},
                               {{2.5f, 1.5f, -1.5f}, {0, 0, 0.5f}, 50, 0}},
                              preview / (std::string(name) + ".png"));
    }
}

// Unlike the cars and the arena, the garage reads no layout; the assets folder only says where the
// model goes.
void WriteGarage(const std::filesystem::path& assets, const std::filesystem::path& preview) {
    std::filesystem::path file = assets / "models" / "garage" / "Garage.gltf";
    WriteGltf(BuildGarage(), file);
    std::cout << "wrote " << file.string() << "\n";
    // From where the orbit camera starts, and from low beside the stand.
    if (!preview.empty())
        WriteScenePreview(*crumple::platform::LoadModelFile(file),
                          {{{5, 3, -6}, {0, 0.8f, 0}, 50, 0}, {{-7, 1.2f, 2}, {0, 0.5f, 0}, 50, 0}},
                          preview / "Garage.png");
}

/// The garage interface's icons: the wallet's coin, the locked swatch's padlock and video badge,
/// the chosen swatch's frame.
void WriteGarageIcons(const std::filesystem::path& assets) {
    // The textures live in the loop's list until it ends, so holding them by reference is fine.
    // Each one carries its own file name.
    for (const DraftTexture& icon : {Coin(128), Padlock(128), VideoBadge(96), SwatchFrame(128)}) {
        std::filesystem::path file = assets / "ui" / icon.file;
        WritePng(icon, file);
        std::cout << "wrote " << file.string() << "\n";
    }
}

void WriteLogo(const std::filesystem::path& assets) {
    std::filesystem::path file = assets / "ui" / "logo.png";
    WritePng(Logo(1024), file);
    std::cout << "wrote " << file.string() << "\n";
}

/// Into the page's folder beside the assets: the browser build's icons for installing the game.
void WriteAppIcons(const std::filesystem::path& assets) {
    // The ".." is resolved on the text of the path alone: "game/assets" gives "game/web/icons". If
    // the assets folder is a symbolic link, the result therefore lies beside the link, not beside
    // its target.
    std::filesystem::path folder = (assets / ".." / "web" / "icons").lexically_normal();
    std::filesystem::create_directories(folder);
    for (int size : {192, 512}) {
        std::filesystem::path file = folder / ("icon-" + std::to_string(size) + ".png");
        WritePng(AppIcon(size), file);
        std::cout << "wrote " << file.string() << "\n";
    }
}

/// The icon at the sizes desktops look for, in the hicolor theme's layout.
void WriteIcons(const std::filesystem::path& icons) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        std::string square = std::to_string(size) + "x" + std::to_string(size);
        // Size 48 goes to hicolor/48x48/apps/crumple.png; the file name is the same at each size
        // and only the folder differs. WritePng makes the missing folders.
        std::filesystem::path file = icons / "hicolor" / square / "apps" / "crumple.png";
        WritePng(Icon(size), file);
        std::cout << "wrote " << file.string() << "\n";
    }
}

void WriteHudShapes(const std::filesystem::path& assets) {
    std::filesystem::path file = assets / "ui" / "disc.png";
    WritePng(Disc(128), file);
    std::cout << "wrote " << file.string() << "\n";
    // The disc above has its name fixed here, while these images bring their own.
    for (const DraftTexture& image : HudImages()) {
        file = assets / "ui" / image.file;
        WritePng(image, file);
        std::cout << "wrote " << file.string() << "\n";
    }
}

}  // namespace

// Parses the options, then writes the wanted parts in a fixed order. The first exception ends the
// run with exit code 1; parts after it are skipped, and files already written stay.
int main(int argc, char** argv) {
    CLI::App app{
        "Builds the car, arena, pickup and garage models as glTF, and the logo, the icons of the "
        "desktop and the page, and the HUD shapes as PNG"};
    // These build-time folders apply unless an option replaces them, so a plain run writes
    // straight into them.
    std::filesystem::path assets = CRUMPLE_ASSET_DIR;
    std::filesystem::path preview;
    std::filesystem::path icons = CRUMPLE_ICON_DIR;
    app.add_option("--assets", assets, "the assets folder: templates are read, models written")
        ->check(CLI::ExistingDirectory);
    // The folder need not exist, as it is made below. Left empty, it turns previews off; the parts
    // that write PNG images have none in any case.
    app.add_option("--preview", preview, "also draw each model into a PNG in this folder");
    app.add_option("--icons", icons, "the folder the desktop icons are written to");
    // Empty means that every part is written.
    std::string only;
    app.add_option("--only", only,
                   "write only this: cars, arena, pickups, weapons, garage, logo, icons or hud")
        ->check(CLI::IsMember(
            {"cars", "arena", "pickups", "weapons", "garage", "logo", "icons", "hud"}));
    // On a bad option, and also on --help, this macro returns from main, so nothing has been
    // written by then.
    CLI11_PARSE(app, argc, argv);
    // Compares the text, so each name passed below must also be in the list that --only accepts; a
    // part missing there could not be chosen alone.
    auto wanted = [&only](const char* part) { return only.empty() || only == part; };
    try {
        // Inside the try block, so that a folder that cannot be made is reported like any other
        // failure.
        if (!preview.empty())
            std::filesystem::create_directories(preview);
        if (wanted("cars"))
            WriteCars(assets, preview);
        if (wanted("arena"))
            WriteArena(assets, preview);
        if (wanted("pickups"))
            WritePickups(assets, preview);
        if (wanted("weapons"))
            WriteWeapons(assets, preview);
        if (wanted("garage")) {
            WriteGarage(assets, preview);
            WriteGarageIcons(assets);
        }
        if (wanted("logo"))
            WriteLogo(assets);
        // Covers two places: the desktop icons follow --icons, while the page's icons follow
        // --assets.
        if (wanted("icons")) {
            WriteIcons(icons);
            WriteAppIcons(assets);
        }
        if (wanted("hud"))
            WriteHudShapes(assets);
    } catch (const std::exception& e) {
        std::cerr << "crumple-modelgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
