/*
 * Adjusts a frame's gains in two stages: effects that have just started set how far the music is
 * lowered, then one common factor limits all voices. Both stages measure loudness with the same
 * peak estimate. Duck, hold time, limiter gain and the last voice list carry over between calls.
 */
#include "platform/audio/MixBus.h"

#include <algorithm>
#include <cmath>

namespace crumple::platform {

float MixBus::PeakOf(const AudioVoice& voice) {
    if (voice.paused || !voice.clip)
        return 0;
    float fade = 1;
    if (voice.spatial) {
        // OpenAL's inverse distance model, clamped, with a roll-off of 1.
        float near = std::max(voice.minDistance, 0.01f);
        // With a minimum of 5 m, a voice 20 m away fades to 0.25; the lower clamp keeps the fade
        // from passing 1.
        float distance =
            std::clamp(voice.position.Length(), near, std::max(voice.maxDistance, near));
        fade = near / distance;
    }
    return std::max(voice.gain, 0.0f) * fade * voice.clip->peak;
}

bool MixBus::IsNew(const AudioVoice& voice) const {
    // The pair is compared, so a known id with a changed start counts as new.
    return !std::binary_search(heard_.begin(), heard_.end(), std::make_pair(voice.id, voice.start));
}

void MixBus::Remember(const std::vector<AudioVoice>& voices) {
    heard_.clear();
    for (const AudioVoice& v : voices)
        heard_.emplace_back(v.id, v.start);
    std::sort(heard_.begin(), heard_.end());
}

void MixBus::Process(std::vector<AudioVoice>& voices, float seconds) {
    seconds = std::max(seconds, 0.0f);
    float loudestStart = 0;
    for (const AudioVoice& v : voices) {
        if (v.group == AudioGroup::Effects && IsNew(v))
            loudestStart = std::max(loudestStart, PeakOf(v));
    }
    // Must follow the loop above, which still needs the previous frame's list.
    Remember(voices);

    if (duckHeld_ > 0) {
        duckHeld_ -= seconds;
    } else if (duckReleaseSeconds > 0) {
        duck_ = std::max(0.0f, duck_ - seconds / duckReleaseSeconds);
    } else {
        duck_ = 0;
    }
    if (loudestStart >= duckThreshold) {
        float strength = std::clamp(
            (loudestStart - duckThreshold) / std::max(fullDuckLevel - duckThreshold, 0.01f), 0.0f,
            1.0f);
        // A weaker start leaves a stronger duck and its hold alone. With the defaults, a start at
        // 0.7 gives strength 0.5: 5 dB down, a music gain of about 0.56.
        if (strength >= duck_) {
            duck_ = strength;
            duckHeld_ = duckHoldSeconds;
        }
    }
    float musicGain = std::pow(10.0f, -duckDecibels * duck_ / 20);

    float sum = 0;
    for (AudioVoice& v : voices) {
        if (v.group == AudioGroup::Music)
            v.gain *= musicGain;
        sum += PeakOf(v);
    }
    // What the limiter may let through this frame, and how far it has recovered since the last.
    float allowed = sum > ceiling ? ceiling / sum : 1.0f;
    float recovered = limiterReleaseSeconds > 0
                          ? limit_ + (1 - limit_) * (1 - std::exp(-seconds / limiterReleaseSeconds))
                          : 1.0f;
    // Falls at once but rises gradually: a sum of 2 under a ceiling of 1 halves every gain in this
    // frame.
    limit_ = std::min(allowed, recovered);
    for (AudioVoice& v : voices)
        v.gain *= limit_;
    lastBound_ = sum * limit_;
}

}  // namespace crumple::platform
