#pragma once

#include <filesystem>
#include <memory>

#include "platform/app/App.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace crumple::testing {

/// A headless game with an in-memory store and a log the test can read, driven frame by frame
/// with a fixed frame time.
class TestApp {
public:
    explicit TestApp(std::filesystem::path assetRoot = CRUMPLE_ASSET_DIR, std::uint64_t seed = 1)
        : log(std::make_shared<platform::MemoryLogSink>()),
          app({std::move(assetRoot), seed}, platform::PrefsStore::InMemory(),
              platform::Log(log, platform::LogLevel::Debug)) {}

    platform::Scene& Scene() { return app.CurrentScene(); }
    platform::PrefsStore& Prefs() { return app.Prefs(); }

    /// Runs `count` frames of `seconds` each (60 frames a second by default).
    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            app.Frame(seconds);
    }
    /// Runs frames until `seconds` of scaled game time have passed.
    void RunFor(double seconds, float frame = 1.0f / 60.0f) {
        double end = app.Time().Time() + seconds;
        while (app.Time().Time() < end - 1e-9)
            app.Frame(frame);
    }

    /// Moves the game clock on by `steps` physics steps at once without playing them, so that a
    /// test stands where a game that has run that long would stand.
    void AdvanceClock(int steps) {
        platform::GameTime& time = app.Time();
        float scale = time.timeScale;
        time.timeScale = static_cast<float>(steps);
        time.BeginFrame(platform::GameTime::FixedStep);
        time.timeScale = scale;
    }

    std::shared_ptr<platform::MemoryLogSink> log;
    platform::App app;
};

}  // namespace crumple::testing
