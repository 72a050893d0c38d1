/*
 * Builds the options screen from its template once, as a child of this object, and shows it on
 * request. Creation stores a reference to the built object, and Open and IsOpen work through that
 * reference: without a template Open does nothing and IsOpen answers false.
 */
#include "shell/OptionsMenu.h"

#include "platform/app/PlayerSettings.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "shell/OptionRow.h"

namespace crumple::shell {

void OptionsMenu::OnCreate() {
    if (!screen)
        return;
    platform::SceneObject& built =
        GetScene().Instantiate(screen, {}, platform::Quat::Identity(), &GetTransform());
    built.SetActive(false);
    built_ = &built;
}

void OptionsMenu::Open() {
    platform::SceneObject* built = built_.Get();
    if (!built)
        return;
    // The window's own rows only where the window can change (not in a page).
    const platform::PlayerSettings* settings = platform::SettingsSystem::Of(GetScene());
    bool windowModes = settings && settings->windowModes;
    // Without a settings system the flag is false and the window rows are hidden as well. Each
    // opening decides afresh for the rows it finds, before the screen itself becomes active.
    for (OptionRow* row : built->GetComponentsInChildren<OptionRow>())
        row->Object().SetActive(windowModes || !row->AboutTheWindow());
    built->SetActive(true);
}

bool OptionsMenu::IsOpen() const {
    const platform::SceneObject* built = built_.Get();
    return built && built->ActiveSelf();
}

void OptionsMenu::DescribeFields(platform::FieldList<OptionsMenu>& fields) {
    fields.Field("screen", &OptionsMenu::screen);
}

void OptionsMenu::DescribeOperations(platform::OperationList<OptionsMenu>& operations) {
    operations.Operation("Open", &OptionsMenu::Open);
}

}  // namespace crumple::shell
