/*
 * Pays coins in bursts: AddReward restarts a one-second countdown, and OnFrame pays the whole sum
 * once it runs out, then uses a second countdown to hide the text.
 */
#include "match/Reward.h"

#include <algorithm>

#include "garage/PlayerMoney.h"
#include "match/GameController.h"
#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Text.h"

namespace crumple::match {

int Reward::AddReward(int reward) {
    delayOn = 1;
    // Widened so that a huge reward cannot overflow before the clamp.
    long long sum = static_cast<long long>(money) + reward;
    int before = money;
    // With 7990 pending, adding 50 gives 8040, cut to 8000, so the caller gets 10.
    money = static_cast<int>(std::clamp<long long>(sum, 0, MaxReward));
    return money - before;
}

void Reward::OnFrame() {
    float dt = GetScene().Time().DeltaTime();
    platform::SceneObject& text = moneyTxt->Object();
    if (delayOn > 0) {
        delayOn -= dt;
        if (delayOn <= 0) {
            text.SetActive(true);
            moneyTxt->text = "+ " + std::to_string(money);
            if (auto* animator = text.GetComponent<platform::Animator>())
                animator->Play();
            GameController::Instance()->playerMoney->AddMoney(money, false);
            // The block below runs in this same frame too, so the text's second already loses this
            // frame's dt.
            delayOff = 1;
            // Cleared last, because the text and the payment both read it.
            money = 0;
        }
    }
    if (delayOff > 0 && text.ActiveSelf()) {
        delayOff -= dt;
        if (delayOff <= 0)
            text.SetActive(false);
    }
}

void Reward::DescribeFields(platform::FieldList<Reward>& fields) {
    fields.Field("moneyTxt", &Reward::moneyTxt).Required();
}

}  // namespace crumple::match
