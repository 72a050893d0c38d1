/*
 * Binds the waypoint list to the scene data without Required, so it may be absent.
 */
#include "match/WaypointsContainer.h"

#include "platform/scene/FieldCodec.h"

namespace crumple::match {

void WaypointsContainer::DescribeFields(platform::FieldList<WaypointsContainer>& fields) {
    fields.Field("waypoints", &WaypointsContainer::waypoints);
}

}  // namespace crumple::match
