#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/app/App.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/openal/AudioRecorder.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Scene.h"

namespace {

using crumple::platform::App;
using crumple::platform::AudioSource;
using crumple::platform::PrefsStore;
using crumple::platform::Scene;

/// The sounds of a busy six-car arena: each car's engine loop and a crash now and then, a
/// camera listening from behind one of them and music, handed to the output once per frame.
class LoudArena {
public:
    LoudArena() : app_({CRUMPLE_ASSET_DIR, 7}, PrefsStore::InMemory()) {
        Scene& scene = app_.LoadEmptyScene("Audio");
        auto clip = [&](const char* name) { return LoadAudioClip(app_.Assets(), name); };
        for (int car = 0; car < 6; ++car) {
            auto& object = scene.CreateObject("Car" + std::to_string(car));
            object.GetTransform().SetPosition({10.0f * car, 0, 20});
            auto& engine = object.AddComponent<AudioSource>();
            engine.clip = clip("engine_loop");
            engine.loop = true;
            engine.spatialBlend = 1;
            engine.pitch = 0.6f + 0.2f * car;
            engine.Play();
            crashes_.push_back(&object.AddComponent<AudioSource>());
        }
        auto& music = scene.CreateObject("Music").AddComponent<AudioSource>();
        music.clip = clip("music_scrapyard");
        music.group = crumple::platform::AudioGroup::Music;
        music.Play();
        scene.CreateObject("Camera").tag = "MainCamera";
        impact_ = clip("impact_1");
    }

    void UseRecorder(const std::filesystem::path& file) {
        std::string error;
        app_.Audio().SetDevice(crumple::platform::AudioRecorder::Open(file, error), app_.GetLog());
    }

    /// One frame of sound: a crash every half second, then the mix goes out.
    void Frame(int frame) {
        if (frame % 30 == 0)
            crashes_[static_cast<std::size_t>(frame / 30) % crashes_.size()]->PlayOneShot(impact_);
        app_.Frame(1.0f / 60);
    }

private:
    App app_;
    std::vector<AudioSource*> crashes_;
    std::shared_ptr<const crumple::platform::AudioClip> impact_;
};

/// Baseline: the frame loop with the null device, which only keeps the game's clock.
void BM_ArenaSoundFrameNull(benchmark::State& state) {
    LoudArena arena;
    int frame = 0;
    for (auto _ : state)
        arena.Frame(frame++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArenaSoundFrameNull);

/// Candidate: the same frames mixed and rendered through the loopback recorder to a WAV file.
void BM_ArenaSoundFrameRecorded(benchmark::State& state) {
    auto file = std::filesystem::temp_directory_path() / "crumple-bench-mix.wav";
    {
        LoudArena arena;
        arena.UseRecorder(file);
        int frame = 0;
        for (auto _ : state)
            arena.Frame(frame++);
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_ArenaSoundFrameRecorded);

}  // namespace
