#include "pickups/UpgradeItemUI.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

namespace crumple::pickups {

void RewardEvent::Add(const void* owner, std::function<void()> handler) {
    handlers_.push_back({owner, std::move(handler)});
}

void RewardEvent::Remove(const void* owner) {
    auto found = std::find_if(handlers_.rbegin(), handlers_.rend(),
                              [owner](const Handler& h) { return h.owner == owner; });
    if (found != handlers_.rend())
        handlers_.erase(std::next(found).base());
}

void RewardEvent::Raise() const {
    // A copy, so that a handler that unsubscribes (or subscribes) does not upset the walk.
    std::vector<Handler> handlers = handlers_;
    for (const Handler& h : handlers)
        h.call();
}

void UpgradeItemUI::SetValue(float value) {
    if (indicator)
        indicator->fillAmount = value;
}

void UpgradeItemUI::AdsActive(bool isActive) {
    if (adsButton)
        adsButton->SetActive(isActive);
}

void UpgradeItemUI::ShowRewarded() {
    ads::AdsManager* manager = ads::AdsManager::Instance();
    if (!manager)
        return;
    // The video may outlast the match: a reward that arrives after the HUD is gone pays nobody.
    platform::Ref<UpgradeItemUI> self(this);
    manager->ShowAdsReward([self] {
        if (self)
            self->Reward();
    });
}

void UpgradeItemUI::Reward() {
    if (OnReward.HasHandlers())
        OnReward.Raise();
}

void UpgradeItemUI::DescribeFields(platform::FieldList<UpgradeItemUI>& fields) {
    DescribeItemFields(fields);
}

}  // namespace crumple::pickups
