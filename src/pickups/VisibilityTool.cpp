/*
 * Switches the held components on or off together, skipping references whose component is gone.
 */
#include "pickups/VisibilityTool.h"

namespace crumple::pickups {

void VisibilityTool::Switch(bool enabled) {
    for (auto& component : components_) {
        if (component)
            component->SetEnabled(enabled);
    }
}

}  // namespace crumple::pickups
