#pragma once

#include <string>

#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::shell {

/// Operations that interface controls call, and the layer test shared by the game.
class Utils : public platform::Component {
public:
    /// Whether bit (`layer` mod 32) of the mask is set.
    static bool IsMaskContainsLayer(platform::LayerMask mask, int layer) {
        std::uint32_t bit = std::uint32_t{1} << (static_cast<unsigned>(layer) & 31u);
        return (mask.bits | bit) == mask.bits;
    }

    /// Seconds of game time between asking for a scene and getting it.
    static constexpr double SceneChangeDelay = 2.1;
    /// The store's page of an application, completed by its identifier.
    static constexpr const char* StorePageAddress =
        "https://play.google.com/store/apps/details?id=";
    /// Alpha of every interface element while it is hidden, and once shown again.
    static constexpr float HiddenAlpha = 0.004f;
    static constexpr float ShownAlpha = 0.75f;

    bool hide = false;

    /// Restores normal speed, then changes to the scene `name` after SceneChangeDelay, unless
    /// this component is disabled or destroyed first.
    void LoadScene(const std::string& name);
    /// Sets the game's time scale (0 freezes game time, 1 is normal speed).
    void TimeScale(float scale);
    /// Opens a web page; addresses that are not http or https are refused.
    void OpenUrl(const std::string& url);
    /// Sends the analytics custom event `name`, without parameters.
    void Analytics(const std::string& name);
    void Quit();
    /// Shows the replay of this match (the win and fail menus).
    void WatchReplay();
    /// Opens this application's page in the store.
    void RateGame();
    /// The store page RateGame opens.
    std::string RateGameAddress() const;
    /// Hides the whole interface, or shows it again as white at ShownAlpha; element colours are
    /// not remembered.
    void GuiOff();
    /// Shows network `num`'s video directly; nothing while the game has no ad manager.
    void ShowAds(int num);
    /// Asks for a rewarded video of reward type `num`; nothing while the game has no ad manager.
    void ShowAdsReward(int num);

    // Controls of the scenes may still name these; there is nothing behind them.
    void SetStatus(const std::string& value) { (void)value; }
    void SignOut() {}
    void OpenAchiv() {}
    void OpenLeadBoard() {}
    void HideTutorial(int num) { (void)num; }
    void ShowTutorial(int num) { (void)num; }
    void HideGarageTutorial(int num) { (void)num; }
    void ShowGarageTutorial(int num) { (void)num; }

    static void DescribeOperations(platform::OperationList<Utils>& operations);

private:
    platform::Routine ChangeScene(std::string name);
};

}  // namespace crumple::shell
