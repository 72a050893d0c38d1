#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class Text;
}

namespace crumple::match {

/// The arena's hit-reward ticker: gathers the coins of a burst of hits and, one second after
/// the last of them, pays the sum into the wallet and flashes it on screen for a second.
class Reward : public platform::Component {
public:
    static constexpr int MaxReward = 8000;  ///< the most one pending sum can hold

    platform::Ref<platform::Text>
        moneyTxt;        ///< the floating reward text; its object is shown and hidden
    float delayOn = 0;   ///< time left until the pending sum is paid (s)
    float delayOff = 0;  ///< time left until the text is hidden again (s)
    int money = 0;       ///< pending sum, 0 to MaxReward

    /// Adds to the pending sum (never below 0 or above MaxReward) and restarts the countdown.
    /// Returns how much the sum grew: less than `reward` when the cap cut it.
    int AddReward(int reward);

    void OnFrame() override;

    static void DescribeFields(platform::FieldList<Reward>& fields);
};

}  // namespace crumple::match
