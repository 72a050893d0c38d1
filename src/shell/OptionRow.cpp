/*
 * Shows one player setting as text and steps it from the options screen. Next and Previous call
 * Step with 1 or -1; Step alters a copy of the current settings through StepOption, stores it if
 * it differs and redraws the text through OptionText. On/off settings and graphics quality flip
 * whatever the direction, while volumes, touch sizes and resolutions stop at their ends. A new
 * OptionField needs a case in both switches.
 */
#include "shell/OptionRow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "platform/app/PlayerSettings.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace crumple::shell {

namespace {

constexpr float VolumeStep = 0.1f;
// Must stay in ascending order for the binary searches in StepTouchSize.
constexpr std::array<float, 4> TouchSizes = {0.75f, 1, 1.25f, 1.5f};
// Must stay in order of growing area, because StepResolution takes the first match from either
// end.
constexpr std::array<std::pair<int, int>, 5> Resolutions = {
    {{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}}};

// Rounds before the cast, so 0.756 shows as 76 % where the cast alone would cut it to 75.
std::string Percent(float fraction) {
    return std::to_string(static_cast<int>(std::lround(fraction * 100))) + " %";
}

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

/// A volume one step on, on the steps' grid even when the file held a value between them.
float StepVolume(float volume, int direction) {
    // Rounds to whole steps before moving: 0.37 is 3.7 steps, taken as 4, so up gives 0.5 and down
    // gives 0.3. The clamp holds the result at 0 and 1.
    float steps = std::round(volume / VolumeStep) + static_cast<float>(direction);
    return std::clamp(steps * VolumeStep, 0.0f, 1.0f);
}

/// The next size up or down from `size`, which may lie between the sizes offered.
float StepTouchSize(float size, int direction) {
    if (direction > 0) {
        // The small margin makes a size that is a rounding error below an offered one count as
        // that size. From 1 the search finds 1.25, and so it does from 1.1; past the last size it
        // stays at 1.5.
        auto next = std::upper_bound(TouchSizes.begin(), TouchSizes.end(), size + 0.001f);
        return next == TouchSizes.end() ? TouchSizes.back() : *next;
    }
    // Finds the first size not below the current one and takes the one before it: 1 gives 0.75,
    // and 1.1 finds 1.25 and gives 1. At the smallest size there is none before, so it stays.
    auto below = std::lower_bound(TouchSizes.begin(), TouchSizes.end(), size - 0.001f);
    return below == TouchSizes.begin() ? TouchSizes.front() : *(below - 1);
}

void StepResolution(platform::Settings& s, int direction) {
    const std::pair<int, int> now{s.width, s.height};
    // Sizes are compared by pixel count, which also ranks shapes not on the list. 1440 by 900 has
    // 1,296,000 pixels, so up leads to 1600 by 900 and down to 1366 by 768.
    auto area = [](const std::pair<int, int>& r) { return static_cast<long>(r.first) * r.second; };
    // A size from the file that is not on the list steps to its nearest neighbour that way.
    const std::pair<int, int>* chosen = nullptr;
    if (direction > 0) {
        for (const auto& r : Resolutions) {
            if (area(r) > area(now)) {
                chosen = &r;
                break;
            }
        }
    } else {
        // Walks from the largest size down, so the first smaller one found is the nearest.
        for (auto it = Resolutions.rbegin(); it != Resolutions.rend(); ++it) {
            if (area(*it) < area(now)) {
                chosen = &*it;
                break;
            }
        }
    }
    // With nothing further that way the size stays as it is: 2560 by 1440 does not step up, and a
    // larger size from the file is not cut down by stepping up.
    if (chosen) {
        s.width = chosen->first;
        s.height = chosen->second;
    }
}

}  // namespace

std::string OptionText(OptionField field, const platform::Settings& s) {
    switch (field) {
        case OptionField::MusicVolume:
            return Percent(s.musicVolume);
        case OptionField::EffectsVolume:
            return Percent(s.effectsVolume);
        case OptionField::CameraShake:
            return OnOff(s.cameraShake);
        case OptionField::TouchControls:
            return OnOff(s.touchControls);
        case OptionField::TouchControlsSize:
            return Percent(s.touchControlsSize);
        case OptionField::GraphicsQuality:
            // Any value but "low" reads as High, and StepOption treats it the same way by turning
            // it to "low".
            return s.graphicsQuality == "low" ? "Low" : "High";
        case OptionField::Fullscreen:
            return OnOff(s.fullscreen);
        case OptionField::Resolution:
            return std::to_string(s.width) + " \u00d7 " + std::to_string(s.height);
    }
    return "";
}

void StepOption(OptionField field, platform::Settings& s, int direction) {
    switch (field) {
        case OptionField::MusicVolume:
            s.musicVolume = StepVolume(s.musicVolume, direction);
            break;
        case OptionField::EffectsVolume:
            s.effectsVolume = StepVolume(s.effectsVolume, direction);
            break;
        case OptionField::CameraShake:
            s.cameraShake = !s.cameraShake;
            break;
        case OptionField::TouchControls:
            s.touchControls = !s.touchControls;
            break;
        case OptionField::TouchControlsSize:
            s.touchControlsSize = StepTouchSize(s.touchControlsSize, direction);
            break;
        case OptionField::GraphicsQuality:
            s.graphicsQuality = s.graphicsQuality == "low" ? "high" : "low";
            break;
        case OptionField::Fullscreen:
            s.fullscreen = !s.fullscreen;
            break;
        case OptionField::Resolution:
            StepResolution(s, direction);
            break;
    }
}

void OptionRow::Next() {
    Step(1);
}

void OptionRow::Previous() {
    Step(-1);
}

void OptionRow::Step(int direction) {
    platform::PlayerSettings* settings = platform::SettingsSystem::Of(GetScene());
    if (!settings)
        return;
    // A copy, so the stored settings stay untouched until Change and can be compared with the
    // result.
    platform::Settings changed = settings->Current();
    StepOption(field, changed, direction);
    // Skips the change when a step has no effect: volume 1 stepped up reaches 1.1 and is clamped
    // back to 1.
    if (!(changed == settings->Current()))
        settings->Change(changed);
    Refresh();
}

bool OptionRow::AboutTheWindow() const {
    return field == OptionField::Fullscreen || field == OptionField::Resolution;
}

void OptionRow::Refresh() {
    const platform::PlayerSettings* settings = platform::SettingsSystem::Of(GetScene());
    // Without player settings the row shows the default values, and Step does nothing.
    if (platform::Text* text = value.Get())
        text->text = OptionText(field, settings ? settings->Current() : platform::Settings{});
}

void OptionRow::DescribeFields(platform::FieldList<OptionRow>& fields) {
    fields.Field("field", &OptionRow::field).Field("value", &OptionRow::value);
}

void OptionRow::DescribeOperations(platform::OperationList<OptionRow>& operations) {
    operations.Operation("Next", &OptionRow::Next).Operation("Previous", &OptionRow::Previous);
}

}  // namespace crumple::shell
