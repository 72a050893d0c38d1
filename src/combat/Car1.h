#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::combat {

class DeformableMesh;

/// Sits on every car's root and names the car's hull part: dent rewards recognise a car by it
/// and reach its hull, and the arena spawner marks the player's hull through it.
class Car1 : public platform::Component {
public:
    platform::Ref<DeformableMesh> CarHullDeformable;

    static void DescribeFields(platform::FieldList<Car1>& fields);
};

}  // namespace crumple::combat
