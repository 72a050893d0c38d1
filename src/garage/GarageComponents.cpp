#include "garage/GarageComponents.h"

#include "garage/PlayerMoney.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::garage {

void RegisterGarageComponents(platform::ComponentRegistry& registry) {
    registry.Register<PlayerMoney>("PlayerMoney");
}

}  // namespace crumple::garage
