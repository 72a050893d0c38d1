/*
 * Makes the sound files the audio tests play: a mono 16-bit sine tone is computed, written as a
 * WAV file and opened through the normal clip loader.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "support/TempDir.h"

namespace crumple::testing {

/// Writes a sine tone of `seconds` as resources/<name>.wav under `dir` and opens it as a clip.
inline std::shared_ptr<const platform::AudioClip> WriteToneClip(const TempDir& dir,
                                                                const std::string& name,
                                                                double seconds,
                                                                int sampleRate = 8000) {
    // Fractions of a sample are cut off; 0.25 s at 8000 gives 2000 samples.
    auto frames = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * 440.0 * i / sampleRate));
    auto file = dir.Path() / "resources" / (name + ".wav");
    // WAV files share one folder, and this call does nothing if it already exists. Using a name
    // twice in one `dir` means the same path.
    std::filesystem::create_directories(file.parent_path());
    platform::WriteWav(file, sampleRate, 1, samples);
    return platform::OpenAudioClip(file, name);
}

}  // namespace crumple::testing
