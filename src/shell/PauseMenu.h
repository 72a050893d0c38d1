#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::shell {

/// Pauses the match: the pause key (Esc, a pad's start) or the pause control freeze game time
/// and show the pause menu; the key again or the menu's resume control go on where it stopped.
class PauseMenu : public platform::Component {
public:
    platform::Ref<platform::SceneObject> menu;         ///< shown while paused
    platform::Ref<platform::SceneObject> pauseButton;  ///< hidden while paused, if set

    void Pause();
    void Resume();
    void TogglePause();
    bool IsPaused() const { return paused_; }

    void OnStart() override;
    /// Reads the pause key, and closes the menu when something else restarted time (a restart
    /// control changing scene after a delay).
    void OnFrame() override;

    static void DescribeFields(platform::FieldList<PauseMenu>& fields);
    static void DescribeOperations(platform::OperationList<PauseMenu>& operations);

private:
    void Show(bool paused);

    bool paused_ = false;
    float scaleBefore_ = 1;
};

}  // namespace crumple::shell
