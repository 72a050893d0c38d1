#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace crumple::match {

/// An ordered list of waypoints for drivers in the waypoint mode.
class WaypointsContainer : public platform::Component {
public:
    std::vector<platform::Ref<platform::Transform>> waypoints;

    static void DescribeFields(platform::FieldList<WaypointsContainer>& fields);
};

}  // namespace crumple::match
