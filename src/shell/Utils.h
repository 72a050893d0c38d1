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

    /// Restores normal speed, then changes to the scene `name` after SceneChangeDelay, unless
    /// this component is disabled or destroyed first.
    void LoadScene(const std::string& name);
    /// Sets the game's time scale (0 freezes game time, 1 is normal speed).
    void TimeScale(float scale);
    /// Asks for a rewarded video of reward type `num`; nothing while the game has no ad manager.
    void ShowAdsReward(int num);

    static void DescribeOperations(platform::OperationList<Utils>& operations);

private:
    platform::Routine ChangeScene(std::string name);
};

}  // namespace crumple::shell
