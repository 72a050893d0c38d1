#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldCodec.h"

namespace crumple::garage {

/// Whether a garage car must be bought, and for how much. Ownership is kept by the car's
/// position in the garage's list, not by `carId`.
class CarLocked : public platform::Component {
public:
    int carId = 0;
    bool carLocked = false;  ///< cleared once the car is found owned or is bought
    int carPrice = 0;        ///< coins

    static void DescribeFields(platform::FieldList<CarLocked>& fields) {
        fields.Field("carId", &CarLocked::carId)
            .Field("carLocked", &CarLocked::carLocked)
            .Field("carPrice", &CarLocked::carPrice)
            .Min(0);
    }
};

}  // namespace crumple::garage
