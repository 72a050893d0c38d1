#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::garage {

/// Whether a garage car must be bought, and for how much. Ownership is kept by the car's
/// position in the garage's list, not by `carId`.
class CarLocked : public platform::Component {
public:
    int carId = 0;
    bool carLocked = false;  ///< cleared once the car is found owned or is bought
    int carPrice = 0;        ///< coins

    static void DescribeFields(platform::FieldList<CarLocked>& fields);
};

}  // namespace crumple::garage
