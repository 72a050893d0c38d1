#pragma once

#include <string>

#include "platform/core/Color32.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class Image;
class Text;
}  // namespace crumple::platform

namespace crumple::shell {

/// A splash: fades the image and the text on its object in, keeps them for showLogoDelay
/// seconds, fades them out and then loads nextLevelName. The fade's factor grows with the game
/// time since the application started, so only a fader in the first scene visibly fades in.
class ScreenFader : public platform::Component {
public:
    /// Below this alpha a faded graphic counts as gone.
    static constexpr float FadedAlpha = 0.01f;

    float fadeSpeed = 1.5f;                ///< scales the interpolation factor
    float showLogoDelay = 5;               ///< from creation to the start of the fade-out (s)
    std::string nextLevelName;             ///< loaded once faded out; empty loads nothing
    platform::Ref<platform::Image> image;  ///< the image on this object, if any
    platform::Ref<platform::Text> text;    ///< the text on this object, if any
    platform::Color32 colorWhite = {255, 255, 255, 0};    ///< the image's fade-out target
    platform::Color32 colorBlack = {255, 255, 255, 255};  ///< the image's fade-in target
    bool up = true;  ///< fading in; false once the fade-out has begun
    bool isImage = false;
    bool isText = false;

    /// Starts the fade-out; the fader calls it itself after showLogoDelay.
    void ShowLogo();

    void OnCreate() override;
    void OnFrame() override;

    static void DescribeFields(platform::FieldList<ScreenFader>& fields);
    static void DescribeOperations(platform::OperationList<ScreenFader>& operations);

private:
    platform::Routine ShowLogoLater();
    void LoadNextIfFaded(float alpha);
};

}  // namespace crumple::shell
