#pragma once

#include "platform/render/Bounds.h"
#include "platform/scene/Component.h"

namespace crumple::platform {

/// Anything drawn. Its enabled flag decides whether it draws; the visibility pass (CPU math,
/// in every backend, headless too) keeps `IsVisible()` and sends "became visible / invisible"
/// to the components of its object when that changes.
class Renderer : public Component {
public:
    /// Seen by some camera in the last visibility pass; only kept for a renderer whose object
    /// has a component that listens for visibility (others read false).
    bool IsVisible() const { return visible_; }
    /// The box the renderer covers, in world space (m).
    virtual Bounds WorldBounds() const = 0;

private:
    friend class Visibility;
    bool visible_ = false;
};

}  // namespace crumple::platform
