/*
 * Works out the world box that visibility tests hold against camera frustums, and lists the
 * sprite's fields by name.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {

Bounds SpriteRenderer::WorldBounds() const {
    const Transform& t = GetTransform();
    // The frame adds its full width on each side: width 1 with border 0.1 reaches 0.6 from the
    // centre. A negative border counts as none.
    float w = width * 0.5f + std::max(0.0f, border), h = height * 0.5f + std::max(0.0f, border);
    Vec3 halfX = t.TransformDirection(Scale(t.LossyScale(), {w, 0, 0}));
    Vec3 halfY = t.TransformDirection(Scale(t.LossyScale(), {0, h, 0}));
    // A turned rectangle reaches as far along each world axis as its two half sides together.
    Vec3 extents{std::fabs(halfX.x) + std::fabs(halfY.x), std::fabs(halfX.y) + std::fabs(halfY.y),
                 std::fabs(halfX.z) + std::fabs(halfY.z)};
    return {t.Position(), extents};
}

void SpriteRenderer::DescribeFields(FieldList<SpriteRenderer>& fields) {
    fields.Field("color", &SpriteRenderer::color)
        .Field("width", &SpriteRenderer::width)
        .Field("height", &SpriteRenderer::height)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("border", &SpriteRenderer::border)
        .Field("borderColor", &SpriteRenderer::borderColor);
}

}  // namespace crumple::platform
