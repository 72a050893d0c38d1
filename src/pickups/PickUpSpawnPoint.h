#pragma once

#include "pickups/PickUpType.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"

namespace crumple::pickups {

class PickUpStyle;

/// A marker in the arena where pickups appear; it holds at most one at a time, as its child.
class PickUpSpawnPoint : public platform::Component {
public:
    platform::TemplateRef boosterTemplate;  ///< the pickup made here
    platform::Ref<platform::Transform> cachedTransform;
    int boostersAmount = PickUpTypeCount;

    /// No child objects: a pickup (or anything else) under the marker keeps it taken.
    bool IsEmpty() const;
    /// Makes a pickup of a random kind here.
    void Spawn(const PickUpStyle& style);

    void OnCreate() override;

    static void DescribeFields(platform::FieldList<PickUpSpawnPoint>& fields);
};

}  // namespace crumple::pickups
