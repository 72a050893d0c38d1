#pragma once

#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::pickups {

/// Spins its object about its own axes at a steady rate.
class Rotator : public platform::Component {
public:
    float speed = 90;  ///< (degrees per second)
    platform::Vec3 axis = platform::Vec3::Up();
    platform::Vec3 cashedSpeed = platform::Vec3::Zero();  ///< axis × speed (degrees per second)

    void OnStart() override { cashedSpeed = axis * speed; }
    void OnFrame() override;

    static void DescribeFields(platform::FieldList<Rotator>& fields);
};

}  // namespace crumple::pickups
