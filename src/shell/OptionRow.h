#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::platform {
class Text;
struct Settings;
}  // namespace crumple::platform

namespace crumple::shell {

/// The settings an options row changes; data files name them as the settings file does.
enum class OptionField {
    MusicVolume,
    EffectsVolume,
    CameraShake,
    TouchControls,
    TouchControlsSize,
    GraphicsQuality,
    Fullscreen,
    Resolution
};

/// One row of the options screen: its value, and the controls that step it down and up (a
/// switch flips either way). Each step is saved and applied at once.
class OptionRow : public platform::Component {
public:
    OptionField field = OptionField::MusicVolume;
    platform::Ref<platform::Text> value;  ///< shows the setting ("80 %", "On", "1920 × 1080")

    void Next();      ///< (UI)
    void Previous();  ///< (UI)
    /// Fullscreen and resolution: only a desktop window has them.
    bool AboutTheWindow() const;
    /// Shows the setting as it is now.
    void Refresh();

    void OnEnable() override { Refresh(); }

    static void DescribeFields(platform::FieldList<OptionRow>& fields);
    static void DescribeOperations(platform::OperationList<OptionRow>& operations);

private:
    void Step(int direction);
};

/// The text a row shows for its setting.
std::string OptionText(OptionField field, const platform::Settings& settings);
/// The setting one step up (`direction` 1) or down (-1); switches flip either way.
void StepOption(OptionField field, platform::Settings& settings, int direction);

}  // namespace crumple::shell

namespace crumple::platform {

template <>
struct FieldCodec<shell::OptionField> {
    static constexpr const char* Names[] = {"musicVolume",   "effectsVolume",     "cameraShake",
                                            "touchControls", "touchControlsSize", "graphicsQuality",
                                            "fullscreen",    "resolution"};
    static void Check(const nlohmann::json& v, const CheckContext& ctx) {
        NamedEnumCodec<shell::OptionField, 8>::Check(v, ctx, Names);
    }
    static void Apply(const nlohmann::json& v, shell::OptionField& out, const ApplyContext&) {
        NamedEnumCodec<shell::OptionField, 8>::Apply(v, out, Names);
    }
};

}  // namespace crumple::platform
