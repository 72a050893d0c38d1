#pragma once

#include <optional>
#include <string>

#include "platform/input/InputAction.h"
#include "platform/input/Key.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::platform {
class KeyBindings;
class Text;
}  // namespace crumple::platform

namespace crumple::shell {

/// One action's row of the options screen's keys. Its control listens for a key; the key
/// takes the place of the action's first (its others, WASD beside the arrows, stay), and an
/// action it was taken from is told of on the status line and shows "none" until it gets one
/// again.
class KeyBindingRow : public platform::Component {
public:
    platform::InputAction action = platform::InputAction::Throttle;  ///< a driving action
    platform::Ref<platform::Text> keys;                              ///< shows its keys ("Up, W")
    platform::Ref<platform::Text> status;  ///< the screen's line for prompts and conflicts

    /// Waits for the key to bind (UI).
    void Listen();
    /// Shows the keys as they are now.
    void Refresh();

    void OnEnable() override;

    static void DescribeFields(platform::FieldList<KeyBindingRow>& fields);
    static void DescribeOperations(platform::OperationList<KeyBindingRow>& operations);

private:
    void Bound(std::optional<platform::Key> key);
};

/// Puts `key` in place of the first key of `action`, keeping its others; a key another action
/// had is taken from it. Returns that action, if there was one.
std::optional<platform::InputAction> BindFirstKey(platform::KeyBindings& bindings,
                                                  platform::InputAction action, platform::Key key);
/// "Up, W", or "none".
std::string KeysText(const platform::KeyBindings& bindings, platform::InputAction action);

}  // namespace crumple::shell

namespace crumple::platform {

/// The driving actions a key row may name, as the settings file names them.
template <>
struct FieldCodec<InputAction> {
    static constexpr const char* Names[] = {"Throttle",  "Brake", "SteerLeft", "SteerRight",
                                            "Handbrake", "Nitro", "Mine",      "Beam"};
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        NamedEnumCodec<InputAction, 8>::Check(v, ctx, Names);
    }
    static void Apply(const nlohmann::json& v, InputAction& out, const ApplyContext&) {
        NamedEnumCodec<InputAction, 8>::Apply(v, out, Names);
    }
};

}  // namespace crumple::platform
