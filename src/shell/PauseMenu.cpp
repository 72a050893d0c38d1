/*
 * Freezes game time by setting the scene's time scale to 0 and puts the earlier scale back on
 * resuming. Operations and the pause key end in Pause or Resume, whose guards make a repeated call
 * do nothing, and Show keeps the flag, the menu and the pause button in step.
 */
#include "shell/PauseMenu.h"

#include "platform/app/InputSystem.h"
#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace crumple::shell {

void PauseMenu::Pause() {
    if (paused_)
        return;
    platform::GameTime& time = GetScene().Time();
    // A scale already at 0 is stored as 1, since restoring 0 would leave the game frozen after
    // Resume; slow motion at 0.5 comes back as 0.5.
    scaleBefore_ = time.timeScale > 0 ? time.timeScale : 1;
    time.timeScale = 0;
    Show(true);
}

void PauseMenu::Resume() {
    if (!paused_)
        return;
    GetScene().Time().timeScale = scaleBefore_;
    Show(false);
}

void PauseMenu::TogglePause() {
    if (paused_)
        Resume();
    else
        Pause();
}

void PauseMenu::OnStart() {
    Show(false);
}

void PauseMenu::OnFrame() {
    // Time is running although the flag says paused, so something else set the scale: it is kept,
    // scaleBefore_ is not applied, and the key is not read in this frame.
    if (paused_ && GetScene().Time().timeScale > 0) {
        Show(false);
        return;
    }
    const platform::InputState* input = platform::InputSystem::Of(GetScene());
    if (input && input->WasPressed(platform::InputAction::Pause))
        TogglePause();
}

void PauseMenu::Show(bool paused) {
    paused_ = paused;
    if (auto* m = menu.Get())
        m->SetActive(paused);
    if (auto* button = pauseButton.Get())
        button->SetActive(!paused);
}

void PauseMenu::DescribeFields(platform::FieldList<PauseMenu>& fields) {
    fields.Field("menu", &PauseMenu::menu).Field("pauseButton", &PauseMenu::pauseButton);
}

void PauseMenu::DescribeOperations(platform::OperationList<PauseMenu>& operations) {
    operations.Operation("Pause", &PauseMenu::Pause)
        .Operation("Resume", &PauseMenu::Resume)
        .Operation("TogglePause", &PauseMenu::TogglePause);
}

}  // namespace crumple::shell
