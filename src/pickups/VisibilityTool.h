#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace crumple::pickups {

/// Idles per-frame work while its renderer is off screen: the components it holds are switched
/// on when some camera sees the renderer and off when none does.
class VisibilityTool : public platform::Component {
public:
    std::vector<platform::Ref<platform::Component>>& Components() { return components_; }

    bool ListensForVisibility() const override { return true; }
    void OnBecameVisible() override { Switch(true); }
    void OnBecameInvisible() override { Switch(false); }

private:
    void Switch(bool enabled);

    std::vector<platform::Ref<platform::Component>> components_;
};

}  // namespace crumple::pickups
