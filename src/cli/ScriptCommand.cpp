#include "cli/ScriptCommand.h"

#include <map>
#include <memory>
#include <ostream>

#include "cli/AdsOption.h"
#include "cli/PlayCommand.h"
#include "cli/PlaySeed.h"
#include "cli/ShotCamera.h"
#include "cli/ShotCommand.h"
#include "combat/Car1.h"
#include "combat/CarHealth.h"
#include "combat/DeformableMesh.h"
#include "garage/PlayerMoney.h"
#include "match/GameController.h"
#include "match/MatchComponents.h"
#include "platform/app/App.h"
#include "platform/app/Settings.h"
#include "platform/app/script/Script.h"
#include "platform/app/script/ScriptRunner.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderError.h"
#include "platform/render/offscreen/OffscreenRenderer.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::cli {

int RunScriptCommand(const PlayRequest& request, const std::filesystem::path& dataFolder,
                     const std::filesystem::path& assetFolder, const Environment& environment,
                     std::ostream& out, std::ostream& err) {
    // A script plays on the interface's reference screen unless it asks for another.
    const std::string size = request.size.empty() ? "1280x720" : request.size;
    int width = 0, height = 0;
    if (!ParsePictureSize(size, width, height)) {
        err << "crumple: --size must be WIDTHxHEIGHT in pixels (1 to 8192 each), not '" << size
            << "'\n";
        return 2;
    }
    platform::Script script;
    try {
        script = platform::Script::Load(request.script);
    } catch (const platform::ScriptError& e) {
        err << "crumple: " << e.what() << '\n';
        return 2;
    }
    std::unique_ptr<platform::OffscreenRenderer> renderer;
    if (request.offscreen) {
        try {
            renderer = MakeGamePicture(width, height, assetFolder);
        } catch (const platform::RenderError& e) {
            err << "crumple: " << e.what() << '\n';
            return 1;
        }
    }

    platform::Log log(request.logLevel);
    std::uint64_t seed = ChoosePlaySeed(request, ClockSeed, log);
    auto prefs = platform::PrefsStore::Open(platform::PrefsFileIn(dataFolder), err);
    platform::App app({assetFolder, seed}, std::move(prefs), log);
    match::RegisterGameComponents(app.Registry());
    ApplyVolumes(app, ReadSettings(environment, app.GetLog()));
    // The reason is logged; the script does not run unheard when its sound was asked for.
    if (!request.audioOut.empty() && !RecordSound(app, request.audioOut))
        return 1;
    platform::ScriptOptions options;
    options.screenSize = {static_cast<float>(width), static_cast<float>(height)};
    options.renderer = renderer.get();
    if (renderer)
        options.readPixels = [&renderer] { return renderer->ReadPixels(); };
    options.screenshotFolder = dataFolder / "screenshots";
    options.coins = [](platform::Scene& scene) -> std::optional<int> {
        const auto* wallet = scene.FindObjectOfType<garage::PlayerMoney>();
        return wallet ? std::optional<int>(wallet->GetMoney()) : std::nullopt;
    };
    options.hullDamage = [](platform::Scene& scene) -> std::optional<float> {
        auto* registry = platform::VehicleRegistry::Of(scene);
        platform::VehicleController* car = registry ? registry->PlayerVehicle() : nullptr;
        auto* link = car ? car->Object().GetComponent<combat::Car1>() : nullptr;
        if (!link || !link->CarHullDeformable)
            return std::nullopt;
        return link->CarHullDeformable->StructuralDamage();
    };
    options.camera = PointCamera;
    options.opponentHealth = [](platform::Scene& scene) {
        std::map<std::string, int> health;
        auto* registry = platform::VehicleRegistry::Of(scene);
        match::GameController* referee = match::GameController::Instance();
        if (!registry || !referee)
            return health;
        for (const auto& target : referee->targets) {
            platform::VehicleController* car = target.Get();
            if (!car || car == registry->PlayerVehicle())
                continue;
            if (const auto* carHealth = car->Object().GetComponent<combat::CarHealth>())
                health[car->Object().name] = carHealth->CurrentHealth();
        }
        return health;
    };
    platform::ScriptRunner runner(app, std::move(options));
    try {
        ConfigureAds(app, request.ads);
        app.LoadSceneNow(request.scene);
    } catch (const platform::DataError& e) {
        app.Audio().Close(app.GetLog());
        err << "crumple: " << e.what() << '\n';
        return 1;
    }
    std::optional<std::string> failure = runner.Run(script, out);
    app.SetRenderBackend(nullptr);
    // Completes the recording, of a failed run too: it is what a tester wants to hear.
    app.Audio().Close(app.GetLog());
    if (failure) {
        err << "crumple: " << request.script << ": " << *failure << '\n';
        return 1;
    }
    if (app.QuitRequested())
        out << request.script << ": every step passed up to the game's quit\n";
    else
        out << request.script << ": " << script.Steps().size() << " steps passed\n";
    return 0;
}

}  // namespace crumple::cli
