#pragma once

#include "pickups/PickUpType.h"
#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::pickups {

class PickUpStyle;

/// A pickup waiting in the arena: a trigger that the first car through collects, with the
/// visual of its kind that scales with the distance to the camera and spins.
class PickUp : public platform::Component {
public:
    platform::Vec2 scaleDistance{5, 40};  ///< (m from the camera) near, far
    PickUpType type = PickUpType::Nitro;

    /// Called once right after the pickup is made: sets the kind and builds its visual.
    void Initialize(PickUpType kind, const PickUpStyle& style);

    bool ListensForContacts() const override { return true; }
    void OnTriggerEnter(platform::Collider& other) override;

    static void DescribeFields(platform::FieldList<PickUp>& fields);
};

}  // namespace crumple::pickups
