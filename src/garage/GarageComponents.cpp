/*
 * Ties the garage's component classes to the names under which scene and template files refer to
 * them.
 */
#include "garage/GarageComponents.h"

#include "garage/CarCard.h"
#include "garage/CarCardPanel.h"
#include "garage/CarLocked.h"
#include "garage/CarSettingsLevel.h"
#include "garage/GarageController.h"
#include "garage/MouseOrbitImproved.h"
#include "garage/PlayerMoney.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::garage {

// The strings are independent of the C++ names: a class can be renamed freely, but changing its
// string breaks the files that use it.
void RegisterGarageComponents(platform::ComponentRegistry& registry) {
    registry.Register<PlayerMoney>("PlayerMoney");
    registry.Register<GarageController>("GarageController");
    registry.Register<CarLocked>("CarLocked");
    registry.Register<CarCard>("CarCard");
    registry.Register<CarCardPanel>("CarCardPanel");
    registry.Register<CarSettingsLevel>("CarSettingsLevel");
    registry.Register<MouseOrbitImproved>("MouseOrbitImproved");
}

}  // namespace crumple::garage
