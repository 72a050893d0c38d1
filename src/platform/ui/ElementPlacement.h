#pragma once

#include <optional>

#include "platform/ui/RectTransform.h"

namespace crumple::platform {

class SceneObject;

/// The anchors that place `object` on a canvas of `canvas` (reference pixels): its narrow
/// placement where that holds, else its RectTransform's; none for an element that fills its
/// parent.
std::optional<Anchors> PlacementOf(const SceneObject& object, const Rect& canvas);

}  // namespace crumple::platform
