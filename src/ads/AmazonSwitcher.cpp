/*
 * Shows or hides an object once, at start, by comparing its flag with the live ad manager's
 * market.
 */
#include "ads/AmazonSwitcher.h"

#include "ads/AdsManager.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneObject.h"

namespace crumple::ads {

void AmazonSwitcher::OnStart() {
    const AdsManager* manager = AdsManager::Instance();
    bool amazon = manager && manager->market == Market::Amazon;
    // Without a manager, amazon is false and only unflagged objects stay shown.
    Object().SetActive(isAmazon == amazon);
}

void AmazonSwitcher::DescribeFields(platform::FieldList<AmazonSwitcher>& fields) {
    fields.Field("isAmazon", &AmazonSwitcher::isAmazon);
}

}  // namespace crumple::ads
