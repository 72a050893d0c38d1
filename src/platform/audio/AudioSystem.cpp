/*
 * Builds each frame's mix from the scene's active sources, runs it through the master bus, which
 * changes the gains in place, and submits the result to the device.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/GameTime.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {

// Uses the listener it finds only while that is enabled; otherwise the object tagged MainCamera
// hears, and without one the default pose applies.
ListenerPose AudioSystem::Listener() const {
    const SceneObject* ears = nullptr;
    if (auto* listener = scene_.FindObjectOfType<AudioListener>();
        listener && listener->IsEnabled())
        ears = &listener->Object();
    else
        ears = scene_.FindWithTag("MainCamera");
    if (!ears)
        return {};
    return {ears->GetTransform().Position(), ears->GetTransform().Rotation()};
}

void AudioSystem::Render() {
    if (!scene_.GetEngine().Presents())
        return;  // playback advances in the sources themselves; only the mix is left out
    ListenerPose listener = Listener();
    mix_.voices.clear();
    scene_.FindObjectsOfType(sources_);
    for (const AudioSource* source : sources_) {
        if (source->IsActiveAndEnabled())
            source->CollectVoices(mix_.voices, listener, output_.mixer);
    }
    // Unscaled time lets ducking and limiting recover in a paused game too.
    output_.bus.Process(mix_.voices, scene_.Time().UnscaledDeltaTime());
    output_.Device().Submit(mix_, scene_.Time().UnscaledDeltaTime());
}

}  // namespace crumple::platform
