#pragma once

#include "platform/core/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

namespace crumple::combat {

/// The HUD bar of the player's health, one per arena scene.
class HealthGui : public platform::Component {
public:
    platform::Ref<platform::Image> healthBar;  ///< drawn as a horizontal fill

    /// Fills the bar to `value` (0 to 1) in `color`.
    void SetHealth(float value, platform::Color color) {
        healthBar->fillAmount = value;
        healthBar->color = color;
    }

    static void DescribeFields(platform::FieldList<HealthGui>& fields);
};

}  // namespace crumple::combat
