#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Rect.h"

namespace crumple::platform {

/// The anchoring of an element, as the RectTransform below explains it.
struct Anchors {
    Vec2 min, max, pivot, position, sizeDelta;
};

/// The rectangle those anchors give inside `parent`, in the same units.
Rect PlaceByAnchors(const Rect& parent, const Anchors& anchors);

/// Where an interface element sits inside its parent's rectangle, in reference pixels of its
/// canvas (1280 × 720 unless the canvas says otherwise; y grows downwards).
///
/// The anchors are fractions of the parent's rectangle: equal anchors pin the element to a point
/// of the parent (a corner, the centre) and `sizeDelta` is its size; anchors apart stretch it with
/// the parent and `sizeDelta` is added to the stretched size. `anchoredPosition` moves the pivot
/// away from where the anchors put it. An element without a RectTransform fills its parent.
class RectTransform : public Component {
public:
    Vec2 anchorMin = {0, 0};
    Vec2 anchorMax = {1, 1};
    Vec2 pivot = {0.5f, 0.5f};  ///< fraction of the element's own size; scaling centres on it
    Vec2 anchoredPosition = {0, 0};
    Vec2 sizeDelta = {0, 0};

    static void DescribeFields(FieldList<RectTransform>& fields);
};

}  // namespace crumple::platform
