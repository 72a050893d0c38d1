/*
 * Builds the texts that name a car and its placing. CarName joins the nearest paint name to the
 * object's name; PlacingText picks the English ordinal ending.
 */
#include "match/CarNames.h"

#include "garage/CarSettingsLevel.h"
#include "garage/PaintNames.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicle/VehicleController.h"

namespace crumple::match {

std::string CarName(const platform::VehicleController& car) {
    const platform::SceneObject& root = car.Object();
    std::string model = root.name;
    const auto* paint = root.GetComponent<garage::CarSettingsLevel>();
    // A negative index means no paint yet, so it is tested before it is used to index `colors`.
    if (!paint || paint->PaintedColor() < 0)
        return model;
    return garage::PaintName(paint->colors[static_cast<std::size_t>(paint->PaintedColor())]) + " " +
           model;
}

std::string PlacingText(int place, int cars) {
    int lastTwo = place % 100;
    const char* suffix = "th";
    // 11 to 13 keep "th" whatever their last digit: 12 gives "12th" and 112 gives "112th", but 22
    // gives "22nd".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (place % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(place) + suffix + " of " + std::to_string(cars);
}

}  // namespace crumple::match
