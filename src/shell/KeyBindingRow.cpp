/*
 * Lets the player rebind one driving action and shows the keys it has. Listen asks the screen's
 * key capture for a key and Bound receives the answer, writes it to the player settings through
 * BindFirstKey and refreshes the rows in the scene. The rows keep no copy of the bindings: each
 * Refresh reads them from the settings again.
 */
#include "shell/KeyBindingRow.h"

#include <algorithm>
#include <vector>

#include "platform/app/PlayerSettings.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/KeyCapture.h"
#include "platform/ui/Text.h"

namespace crumple::shell {

namespace {

// Marks the key text of an action that has no key left.
const platform::Color ConflictColor = {1, 0.45f, 0.35f, 1};

}  // namespace

std::optional<platform::InputAction> BindFirstKey(platform::KeyBindings& bindings,
                                                  platform::InputAction action, platform::Key key) {
    // Asked before Rebind, while the bindings still name the key's former owner. An action that is
    // given its own key again takes it from nobody, so that case is cleared.
    std::optional<platform::InputAction> from = bindings.ActionOf(key);
    if (from == action)
        from.reset();
    std::vector<platform::Key> keys = bindings.KeysFor(action);
    // With the keys Up and W, binding K drops Up and gives K, W. Binding W also drops Up, and the
    // next removal takes out the old W so that it is not listed twice.
    if (!keys.empty())
        keys.erase(keys.begin());
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
    keys.insert(keys.begin(), key);
    bindings.Rebind(action, keys);
    return from;
}

std::string KeysText(const platform::KeyBindings& bindings, platform::InputAction action) {
    std::string text;
    for (platform::Key key : bindings.KeysFor(action))
        text += (text.empty() ? "" : ", ") + platform::KeyName(key);
    return text.empty() ? "none" : text;
}

void KeyBindingRow::OnEnable() {
    Refresh();
    if (platform::Text* line = status.Get())
        line->text.clear();
}

void KeyBindingRow::Listen() {
    // The capture sits on an object above the row. Without player settings a captured key could
    // not be stored, so the row does not start to listen.
    auto* capture = Object().GetComponentInParent<platform::KeyCapture>();
    if (!capture || !platform::SettingsSystem::Of(GetScene()))
        return;
    // Listening first: it cancels another row's listen, which clears the status line.
    // The screen's capture may cancel after this row is gone (the scene closing).
    capture->Listen([row = platform::Ref<KeyBindingRow>(this)](std::optional<platform::Key> key) {
        if (KeyBindingRow* self = row.Get())
            self->Bound(key);
    });
    if (platform::Text* text = keys.Get())
        text->text = "press a key";
    if (platform::Text* line = status.Get())
        line->text = "Press a key for " + platform::ActionName(action) + " (Esc cancels)";
}

// Runs for a cancel too: an empty key changes no binding, but the prompt is cleared and the
// refresh at the end puts the row's keys back over "press a key".
void KeyBindingRow::Bound(std::optional<platform::Key> key) {
    platform::PlayerSettings* settings = platform::SettingsSystem::Of(GetScene());
    platform::Text* line = status.Get();
    if (line)
        line->text.clear();
    if (key && settings) {
        // Works on a copy that Change receives whole. The copy still serves below to tell whether
        // the former owner has a key left.
        platform::Settings changed = settings->Current();
        std::optional<platform::InputAction> from = BindFirstKey(changed.keys, action, *key);
        settings->Change(changed);
        if (from && line) {
            line->text = platform::KeyName(*key) + " was " + platform::ActionName(*from) +
                         "'s key" +
                         (changed.keys.KeysFor(*from).empty() ? ": it has none now" : "");
        }
    }
    // The key may have come from another row.
    for (KeyBindingRow* row : GetScene().FindObjectsOfType<KeyBindingRow>())
        row->Refresh();
}

void KeyBindingRow::Refresh() {
    const platform::PlayerSettings* settings = platform::SettingsSystem::Of(GetScene());
    // Without player settings the row shows default-constructed bindings.
    platform::KeyBindings bindings = settings ? settings->Current().keys : platform::KeyBindings{};
    if (platform::Text* text = keys.Get()) {
        text->text = KeysText(bindings, action);
        text->color = bindings.KeysFor(action).empty() ? ConflictColor : platform::Color::White();
    }
}

void KeyBindingRow::DescribeFields(platform::FieldList<KeyBindingRow>& fields) {
    fields.Field("action", &KeyBindingRow::action)
        .Field("keys", &KeyBindingRow::keys)
        .Field("status", &KeyBindingRow::status);
}

void KeyBindingRow::DescribeOperations(platform::OperationList<KeyBindingRow>& operations) {
    operations.Operation("Listen", &KeyBindingRow::Listen);
}

}  // namespace crumple::shell
