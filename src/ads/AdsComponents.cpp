/*
 * Ties the component classes to the text names they are registered under; a renamed string breaks
 * files that use it.
 */
#include "ads/AdsComponents.h"

#include "ads/AdsManager.h"
#include "ads/AmazonSwitcher.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::ads {

void RegisterAdsComponents(platform::ComponentRegistry& registry) {
    registry.Register<AdsManager>("AdsManager");
    registry.Register<AmazonSwitcher>("AmazonSwitcher");
}

}  // namespace crumple::ads
