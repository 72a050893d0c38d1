/*
 * Fades an object's image and text in and out, then changes scene. Creation finds the graphics,
 * sets their starting colours and starts a timed routine; OnFrame moves the colours towards a
 * target chosen by the flag up, which ShowLogo clears. From then on each frame also tests the
 * alpha and requests the next scene once it is low enough.
 */
#include "shell/ScreenFader.h"

#include <algorithm>

#include "platform/core/GameTime.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace crumple::shell {

void ScreenFader::OnCreate() {
    if (auto* found = Object().GetComponent<platform::Image>()) {
        image = found;
        found->color = colorWhite.ToColor();
        isImage = true;
    }
    if (auto* found = Object().GetComponent<platform::Text>()) {
        text = found;
        found->color.a = 0;
        isText = true;
    }
    StartRoutine(ShowLogoLater());
}

platform::Routine ScreenFader::ShowLogoLater() {
    co_await platform::WaitSeconds{showLogoDelay};
    ShowLogo();
}

void ScreenFader::ShowLogo() {
    up = false;
}

void ScreenFader::OnFrame() {
    // The factor comes from the running game time, not the frame's: at speed 1.5 it is 0.15 after
    // 0.1 s and reaches 1 after about 0.67 s, from where one frame lands on the target. Each blend
    // starts at the colour now shown.
    float t = std::clamp(fadeSpeed * static_cast<float>(GetScene().Time().Time()), 0.0f, 1.0f);
    if (isImage) {
        if (platform::Image* shown = image.Get()) {
            auto colour = platform::Color32::From(shown->color);
            shown->color =
                platform::Color32::Lerp(colour, up ? colorBlack : colorWhite, t).ToColor();
            if (!up)
                LoadNextIfFaded(shown->color.a);
        }
    }
    if (isText) {
        if (platform::Text* shown = text.Get()) {
            auto colour = platform::Color32::From(shown->color);
            // Copying the shown colour keeps red, green and blue as they are, so only the text's
            // alpha moves.
            platform::Color32 target = colour;
            target.a = up ? 255 : 0;
            shown->color = platform::Color32::Lerp(colour, target, t).ToColor();
            if (!up)
                LoadNextIfFaded(shown->color.a);
        }
    }
}

void ScreenFader::LoadNextIfFaded(float alpha) {
    // In 8-bit steps an alpha of 2 (about 0.008) passes and 3 (about 0.012) does not.
    if (alpha <= FadedAlpha && !nextLevelName.empty())
        GetScene().GetEngine().LoadScene(nextLevelName);
}

void ScreenFader::DescribeFields(platform::FieldList<ScreenFader>& fields) {
    fields.Field("fadeSpeed", &ScreenFader::fadeSpeed)
        .Field("showLogoDelay", &ScreenFader::showLogoDelay)
        .Field("nextLevelName", &ScreenFader::nextLevelName)
        // A name that loads nothing would be asked for again on every frame once faded out.
        .Rule([](const nlohmann::json& v, const platform::CheckContext& ctx) {
            const std::string& name = v.get_ref<const std::string&>();
            if (!name.empty() && !ctx.Assets().HasScene(name))
                ctx.Fail("no scene '" + name + "' in the assets' scenes folder");
        })
        .Field("colorWhite", &ScreenFader::colorWhite)
        .Field("colorBlack", &ScreenFader::colorBlack);
}

void ScreenFader::DescribeOperations(platform::OperationList<ScreenFader>& operations) {
    operations.Operation("ShowLogo", &ScreenFader::ShowLogo);
}

}  // namespace crumple::shell
