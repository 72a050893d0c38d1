/*
 * Exposes a garage car's id, lock flag and price as named fields, the price bounded below by zero.
 */
#include "garage/CarLocked.h"

#include "platform/scene/FieldCodec.h"

namespace crumple::garage {

void CarLocked::DescribeFields(platform::FieldList<CarLocked>& fields) {
    fields.Field("carId", &CarLocked::carId)
        .Field("carLocked", &CarLocked::carLocked)
        .Field("carPrice", &CarLocked::carPrice)
        .Min(0);
}

}  // namespace crumple::garage
