#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class Image;
class SceneObject;
class Text;
}  // namespace crumple::platform

namespace crumple::garage {

class CarCard;

/// Where the displayed car stands with the player.
enum class CarStanding { Selected, Owned, ForSale };

/// The garage's card of the displayed car: its name, "SELECTED", "OWNED" or its price beside a
/// coin, and one bar per figure of CarFigures, scaled over the garage's cars so that the one
/// with the least fills MinFill and the one with the most the whole bar.
class CarCardPanel : public platform::Component {
public:
    static constexpr float MinFill = 0.2f;

    platform::Ref<platform::Text> carName;
    platform::Ref<platform::Text> standing;
    platform::Ref<platform::SceneObject> priceCoin;    ///< shown beside a price
    std::vector<platform::Ref<platform::Image>> bars;  ///< in the order of CarFigures
    std::vector<platform::Ref<platform::Text>> figures;

    /// Shows `cards[index]`; cards may be null (a car without a card shows an empty card).
    void Show(const std::vector<const CarCard*>& cards, int index, CarStanding where, int price);

    static void DescribeFields(platform::FieldList<CarCardPanel>& fields);
};

}  // namespace crumple::garage
