#pragma once

#include "platform/ads/AdRuntime.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {

class Image;
class Scene;
class SceneObject;
class Text;

/// The video on the screen, drawn with the interface over everything else: a placeholder
/// picture in the network's colour, a countdown, a progress bar and a close control. It covers
/// the controls behind it, so a finger on it never presses the game's buttons. Closing it before
/// the countdown ends skips the video.
class AdVideoOverlay : public Component {
public:
    static constexpr const char* ObjectName = "AdVideo";
    static constexpr int SortOrder = 1000;  ///< above every canvas of the game's scenes

    Ref<Text> countdown;
    Ref<Image> progress;

    /// Builds the overlay for `video` in `scene`, kept across scene loads until destroyed.
    static SceneObject& Create(Scene& scene, const AdVideo& video);
    /// Shows how much of the video is left.
    void Refresh(const AdRuntime& runtime);
    /// The close control: the viewer leaves the video.
    void Close();

    static void DescribeOperations(OperationList<AdVideoOverlay>& operations);

private:
    bool rewarded_ = false;
};

}  // namespace crumple::platform
