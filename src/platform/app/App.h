#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "platform/app/AnalyticsSink.h"
#include "platform/app/ProcessLauncher.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

class PrefsStore;
class RenderBackend;

/// Sees every frame of the app from outside, around the scene's own work (a replay recorder).
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    /// Before the frame's clock starts, with the wall seconds it was given.
    virtual void BeforeFrame(float seconds) = 0;
    /// After the scene ran the frame, before a scene load it asked for.
    virtual void AfterFrame() = 0;
};

struct AppSettings {
    std::filesystem::path assetRoot;
    std::uint64_t seed = 1;  ///< seeds each scene's random source
};

/// The running game: its clock, log, saved data, data files and the loaded scene, driven one
/// frame at a time. A window, a headless run and a test all drive it the same way.
class App final : public Engine {
public:
    /// Called for every new scene before its objects are built, to add its systems.
    using SceneSetup = std::function<void(Scene&)>;

    App(AppSettings settings, std::unique_ptr<PrefsStore> prefs, Log log = Log());
    ~App() override;

    GameTime& Time() override { return time_; }
    Log& GetLog() override { return log_; }
    PrefsStore& Prefs() override { return *prefs_; }
    AssetLibrary& Assets() override { return assets_; }
    AudioOutput& Audio() override { return audio_; }
    ComponentRegistry& Registry() override { return registry_; }
    void LoadScene(const std::string& name) override { pendingScene_ = name; }
    AnalyticsSink& Analytics() override { return *analytics_; }
    AdNetworks& Ads() override { return ads_; }
    /// Sends the analytics events of the run to `sink` from now on.
    void SetAnalytics(std::unique_ptr<AnalyticsSink> sink) { analytics_ = std::move(sink); }
    void OpenUrl(const std::string& url) override;
    void Quit() override { quitRequested_ = true; }
    void WatchReplay() override { replayRequested_ = true; }
    /// Whether the replay was asked for since the last call.
    bool TakeReplayRequest() { return std::exchange(replayRequested_, false); }
    const std::string& ApplicationId() const override { return applicationId_; }
    bool Presents() const override { return presents_; }
    /// False for a run that nobody sees or hears (no window, no picture, no sound); its models
    /// are then loaded without their textures' pixels, so it is set before the first scene.
    void SetPresents(bool presents);
    /// Whether something asked the application to end; the frame loop that drives it stops.
    bool QuitRequested() const { return quitRequested_; }
    /// Starts the programs that open links; by default nothing is started and the calls are
    /// only recorded, as tests and headless runs want.
    void SetLauncher(std::unique_ptr<ProcessLauncher> launcher) { launcher_ = std::move(launcher); }
    ProcessLauncher& Launcher() { return *launcher_; }

    void AddSceneSetup(SceneSetup setup) { sceneSetups_.push_back(std::move(setup)); }
    /// Replaces the scene at once; throws DataError for a broken scene file and keeps the old one.
    Scene& LoadSceneNow(const std::string& name);
    /// Makes the next scene load draw from the random stream of that load number (the first load
    /// of a run is 1, the empty scene at start 0), so that a match plays alike whichever loads
    /// came before it.
    void SetNextSceneStream(std::uint64_t loadNumber) { scenesLoaded_ = loadNumber; }
    /// The load number of the current scene (its random stream).
    std::uint64_t CurrentSceneStream() const { return scenesLoaded_ - 1; }
    /// An empty scene, for tests and tools that build objects in code.
    Scene& LoadEmptyScene(const std::string& name = "Empty");
    Scene& CurrentScene() { return *scene_; }

    /// Where the scenes' frames are drawn (kept across scene loads); null draws nothing, as in
    /// headless runs. The backend must outlive its use here.
    void SetRenderBackend(RenderBackend* backend);

    /// Runs one frame of `seconds` wall time; a scene load asked for during it happens after it.
    void Frame(float seconds);
    /// `observer` sees every frame from now on; it must outlive its use here, or be removed.
    void AddFrameObserver(FrameObserver& observer) { observers_.push_back(&observer); }
    void RemoveFrameObserver(FrameObserver& observer);

private:
    Scene& ReplaceScene(const std::string& name, const SceneData* data);

    AppSettings settings_;
    GameTime time_;
    Log log_;
    AudioOutput audio_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<AnalyticsSink> analytics_ = std::make_unique<AnalyticsSink>();
    std::unique_ptr<ProcessLauncher> launcher_ = std::make_unique<RecordingLauncher>();
    std::string applicationId_;
    bool quitRequested_ = false;
    bool replayRequested_ = false;
    bool presents_ = true;
    AdNetworks ads_;
    ComponentRegistry registry_;
    AssetLibrary assets_;
    NavMeshCache navMeshes_;
    std::vector<SceneSetup> sceneSetups_;
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingScene_;
    std::uint64_t scenesLoaded_ = 0;
    RenderBackend* renderBackend_ = nullptr;
    std::vector<FrameObserver*> observers_;
};

}  // namespace crumple::platform
