#include "cli/ScriptCommand.h"

#include <chrono>
#include <map>
#include <memory>
#include <ostream>

#include "cli/AdsOption.h"
#include "cli/CommandLine.h"
#include "cli/EscapedLines.h"
#include "cli/MatchRecording.h"
#include "cli/PlayCommand.h"
#include "cli/PlaySeed.h"
#include "cli/ShotCamera.h"
#include "cli/ShotCommand.h"
#include "cli/WreckCars.h"
#include "combat/Car1.h"
#include "combat/CarHealth.h"
#include "combat/DeformableMesh.h"
#include "garage/PlayerMoney.h"
#include "match/GameController.h"
#include "match/MatchComponents.h"
#include "platform/app/App.h"
#include "platform/app/FrameLoop.h"
#include "platform/app/PlayerSettings.h"
#include "platform/app/Settings.h"
#include "platform/app/script/Script.h"
#include "platform/app/script/ScriptRunner.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderError.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Scene.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace crumple::cli {

namespace {

/// A script playing in fixed frames, as many of them per call as fit in a short slice of wall
/// time: the desktop calls it until the end, the browser once per animation frame, so a
/// four-minute playthrough takes what its frames cost and the page stays responsive.
class ScriptPlay final : public platform::FrameSource {
public:
    static constexpr std::chrono::milliseconds Slice{12};

    ScriptPlay(ScriptPicture picture, std::unique_ptr<platform::App> app,
               std::unique_ptr<platform::PlayerSettings> settings,
               std::unique_ptr<EscapedLines> out, std::unique_ptr<platform::ScriptRunner> runner,
               std::unique_ptr<MatchRecording> recording, std::filesystem::path screenshots,
               std::string scriptName, std::size_t steps, std::ostream& err)
        : picture_(std::move(picture)),
          settings_(std::move(settings)),
          app_(std::move(app)),
          out_(std::move(out)),
          runner_(std::move(runner)),
          recording_(std::move(recording)),
          screenshots_(std::move(screenshots)),
          scriptName_(std::move(scriptName)),
          steps_(steps),
          err_(err) {}

    bool Frame() override {
        const auto start = std::chrono::steady_clock::now();
        while (runner_->Advance()) {
            if (std::chrono::steady_clock::now() - start >= Slice)
                return true;
        }
        return false;
    }

    int Finish() override {
        app_->SetRenderBackend(nullptr);
        // Completes the recording, of a failed run too: it is what a tester wants to hear.
        app_->Audio().Close(app_->GetLog());
        if (const std::optional<std::string>& failure = runner_->Result()) {
            err_ << "crumple: " << scriptName_ << ": " << *failure << '\n';
            // Beside the screenshots, so that the failure can be watched as it happened.
            std::filesystem::path replay =
                screenshots_ /
                (std::filesystem::path(scriptName_).stem().string() + "-failed.replay");
            if (recording_->Latest() && recording_->SaveLatest(replay))
                err_ << "crumple: watch it with: crumple replay " << replay.string() << '\n';
            recording_->Finish();
            return 1;
        }
        recording_->Finish();
        if (app_->QuitRequested())
            *out_ << scriptName_ << ": every step passed up to the game's quit\n";
        else
            *out_ << scriptName_ << ": " << steps_ << " steps passed\n";
        return 0;
    }

private:
    // The picture outlives the game drawn on it.
    ScriptPicture picture_;
    // Before the game: its scenes reach the settings until they close.
    std::unique_ptr<platform::PlayerSettings> settings_;
    std::unique_ptr<platform::App> app_;
    // The runner writes its steps' lines here until it goes.
    std::unique_ptr<EscapedLines> out_;
    std::unique_ptr<platform::ScriptRunner> runner_;
    std::unique_ptr<MatchRecording> recording_;
    std::filesystem::path screenshots_;
    std::string scriptName_;
    std::size_t steps_;
    std::ostream& err_;
};

}  // namespace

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
    ScriptPicture picture;
    try {
        picture = MakeScriptPicture(width, height, assetFolder, request.offscreen);
    } catch (const platform::RenderError& e) {
        err << "crumple: " << e.what() << '\n';
        return 1;
    }

    platform::Log log(request.logLevel);
    std::uint64_t seed = ChoosePlaySeed(request, ClockSeed, log);
    auto prefs = platform::PrefsStore::Open(platform::PrefsFileIn(dataFolder), err);
    // On the heap: in the browser the frames run after this function has given up its stack.
    auto game = std::make_unique<platform::App>(platform::AppSettings{assetFolder, seed},
                                                std::move(prefs), log);
    platform::App& app = *game;
    match::RegisterGameComponents(app.Registry());
    // The script owns the keys and the touch controls; the settings give the sound, and the
    // options screen changes them in the file as a player's game would.
    std::unique_ptr<platform::PlayerSettings> settings = ReadSettings(environment, app.GetLog());
    settings->SetApply([&app](const platform::Settings& s) { ApplyVolumes(app, s); });
    app.AddSceneSetup([&player = *settings](platform::Scene& scene) {
        scene.AddSystem<platform::SettingsSystem>(player);
    });
    if (picture.renderer)
        picture.renderer->SetShadowMaps(settings->Current().graphicsQuality != "low");
    // The reason is logged; the script does not run unheard when its sound was asked for.
    if (!request.audioOut.empty() && !RecordSound(app, request.audioOut))
        return 1;
    platform::ScriptOptions options;
    options.screenSize = {static_cast<float>(width), static_cast<float>(height)};
    options.renderer = picture.renderer.get();
    options.readPixels = picture.read;
    options.screenshotFolder = dataFolder / "screenshots";
    options.settingsFile = platform::DefaultSettingsFile(environment.getenv("XDG_CONFIG_HOME"),
                                                         environment.getenv("HOME"));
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
    // A wreck is noted in the match's replay, which wrecks the same cars at the same moment.
    auto recordingSlot = std::make_shared<MatchRecording*>(nullptr);
    options.wreck = [recordingSlot](platform::Scene& scene, const std::vector<std::string>& words) {
        std::string problem = WreckCars(scene, words);
        if (problem.empty() && *recordingSlot)
            (*recordingSlot)->Note(WreckEvent(words));
        return problem;
    };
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
    auto runner = std::make_unique<platform::ScriptRunner>(app, std::move(options));
    auto recording = std::make_unique<MatchRecording>(app, assetFolder, seed, request.ads,
                                                      dataFolder, request.record, err);
    *recordingSlot = recording.get();
    try {
        ConfigureAds(app, request.ads);
        app.LoadSceneNow(request.scene);
    } catch (const platform::DataError& e) {
        app.Audio().Close(app.GetLog());
        err << "crumple: " << e.what() << '\n';
        return 1;
    }
    const std::size_t steps = script.Steps().size();
    // The steps' own lines ("saved NAME.png") quote the script.
    auto stepLines = std::make_unique<EscapedLines>(out);
    runner->Start(std::move(script), *stepLines);
    return platform::RunFrames(std::make_unique<ScriptPlay>(
        std::move(picture), std::move(game), std::move(settings), std::move(stepLines),
        std::move(runner), std::move(recording), dataFolder / "screenshots", request.script, steps,
        err));
}

}  // namespace crumple::cli
