#pragma once

#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Rect.h"

namespace crumple::platform {

/// The root of an interface tree. Its children are laid out in reference pixels and the whole
/// canvas is scaled to the screen so that the reference rectangle fits the screen held in
/// landscape: a wider screen (a phone's 19.5:9) gives the canvas more width, a squarer one (4:3)
/// more height, and elements anchored to the edges and corners move out with them. A portrait
/// screen scales as the same screen turned on its side, so its canvas is narrower than the
/// reference and taller; text keeps its landscape size instead of shrinking to a few pixels.
class Canvas : public Component {
public:
    Vec2 referenceResolution = {1280, 720};
    int sortOrder = 0;  ///< canvases with a higher order draw over and take touches first

    /// Screen pixels per reference pixel on a screen of `screen` pixels.
    float ScaleFor(Vec2 screen) const;
    /// The canvas in reference pixels on that screen (at least the reference resolution in
    /// landscape; the reference turned on its side in portrait).
    Rect CanvasRect(Vec2 screen) const;
    /// A point given in reference pixels of a 1280 × 720 layout as seen on that screen: the
    /// reference rectangle is centred in the canvas, as anchors at the centre would place it.
    Vec2 ReferenceToScreen(Vec2 reference, Vec2 screen) const;

    static void DescribeFields(FieldList<Canvas>& fields);
};

}  // namespace crumple::platform
