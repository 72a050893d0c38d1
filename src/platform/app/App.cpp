#include "platform/app/App.h"

#include "platform/app/PlatformComponents.h"
#include "platform/app/WebAddress.h"
#include "platform/core/HeapRelease.h"
#include "platform/core/Printable.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/model/ModelLibrary.h"
#include "platform/scene/SceneData.h"

namespace crumple::platform {

App::App(AppSettings settings, std::unique_ptr<PrefsStore> prefs, Log log)
    : settings_(std::move(settings)),
      log_(std::move(log)),
      prefs_(std::move(prefs)),
      applicationId_(CRUMPLE_APPLICATION_ID),
      assets_(settings_.assetRoot, registry_) {
    // Types must be known before a scene file is read.
    RegisterPlatformComponents(registry_);
    LoadEmptyScene();
}

App::~App() {
    // The scene's objects may call back into the engine while they are destroyed.
    scene_.reset();
}

Scene& App::LoadSceneNow(const std::string& name) {
    // Reading comes first, so a file that fails to load throws while the current scene is still
    // untouched.
    auto data = assets_.LoadScene("scenes/" + name);
    return ReplaceScene(name, data.get());
}

Scene& App::LoadEmptyScene(const std::string& name) {
    return ReplaceScene(name, nullptr);
}

Scene& App::ReplaceScene(const std::string& name, const SceneData* data) {
    // Each scene load draws from its own, reproducible stream.
    std::uint64_t seed = settings_.seed * 0x9e3779b97f4a7c15ull + scenesLoaded_++;
    auto next = std::make_unique<Scene>(*this, name, seed);
    AddPlatformSystems(*next, &navMeshes_);
    if (auto* render = RenderSystem::Of(*next))
        render->SetBackend(renderBackend_);
    for (auto& setup : sceneSetups_)
        setup(*next);
    if (scene_) {
        scene_->MovePersistentObjectsTo(*next);
        scene_.reset();
        // A headless batch hands the old match's pages back before the next one fills the heap;
        // a run that draws does it once, below, after the load has freed its own leftovers too.
        if (!presents_)
            ReleaseFreeHeap();
    }
    scene_ = std::move(next);
    time_.MarkSceneLoaded();
    if (data) {
        scene_->Populate(*data);
        scene_->NotifyLoaded();
    }
    // The old scene and what the load freed on the way (decoded files, build buffers). A run that
    // draws keeps its process for a long time; a headless one loads a scene per match and would
    // only fault the load's pages back in.
    if (presents_)
        ReleaseFreeHeap();
    return *scene_;
}

void App::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) {
        log_.Warning("refused to open \"" + Printable(url) +
                     "\": only http and https addresses are opened");
        return;
    }
    std::string error;
    // The address is one argument of its own: nothing in it reaches a shell.
    if (!launcher_->Start({"xdg-open", url}, error))
        log_.Warning("cannot open \"" + Printable(url) + "\": " + error);
}

void App::SetPresents(bool presents) {
    presents_ = presents;
    ModelLibrary::Of(assets_).SetTexturePixels(presents ? TexturePixels::Decoded
                                                        : TexturePixels::Skipped);
}

void App::SetRenderBackend(RenderBackend* backend) {
    // Kept for later scenes as well as given to the current one.
    renderBackend_ = backend;
    if (auto* render = RenderSystem::Of(*scene_))
        render->SetBackend(backend);
}

void App::RemoveFrameObserver(FrameObserver& observer) {
    std::erase(observers_, &observer);
}

void App::Frame(float seconds) {
    for (FrameObserver* observer : observers_)
        observer->BeforeFrame(seconds);
    int steps = time_.BeginFrame(seconds);
    ads_.Update(*scene_, time_.UnscaledDeltaTime());
    scene_->RunFrame(steps);
    for (FrameObserver* observer : observers_)
        observer->AfterFrame();
    if (pendingScene_) {
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        try {
            LoadSceneNow(name);
        } catch (const DataError& e) {
            log_.Error(std::string("cannot load scene '") + name + "': " + e.what());
        }
    }
}

}  // namespace crumple::platform
