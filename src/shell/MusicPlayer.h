#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonFwd.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class AudioSource;
}  // namespace crumple::platform

namespace crumple::shell {

/// Background music: starts on a random track of the playlist, then plays the list in order,
/// wrapping around, moving on when a track ends. A paused source counts as ended, so Pause
/// skips to the next track.
class MusicPlayer : public platform::Component {
public:
    std::vector<std::shared_ptr<const platform::AudioClip>> playlist;  ///< in playing order
    int currentClip = 0;                         ///< index of the track in the source
    platform::Ref<platform::AudioSource> music;  ///< the source on this object
    float clipLength = 0;                        ///< of the current track (s)
    float playedTime = 0;                        ///< scaled game time since the track was set (s)

    void Play();
    void Pause();
    void NextClip();

    void OnStart() override;
    void OnFrame() override;

    static void DescribeFields(platform::FieldList<MusicPlayer>& fields);
    static void DescribeOperations(platform::OperationList<MusicPlayer>& operations);
    static void CheckData(const nlohmann::json& fields, const platform::CheckContext& ctx);

private:
    void SetTrack(int index);
};

/// Keeps its object turned toward a target, with the world's up as up.
class View : public platform::Component {
public:
    platform::Ref<platform::Transform> Target;

    void OnFrame() override;

    static void DescribeFields(platform::FieldList<View>& fields);
};

}  // namespace crumple::shell
