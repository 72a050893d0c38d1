#include "platform/render/ShadowView.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawList.h"

namespace crumple::platform {

namespace {

/// The camera's axes in world space: the rows of its view matrix.
Vec3 Row(const Matrix4& view, int row) {
    return {view.At(row, 0), view.At(row, 1), view.At(row, 2)};
}

}  // namespace

float ShadowView::ReachFor(float height) {
    return std::clamp(50.0f + 2.5f * height, 50.0f, 260.0f);
}

ShadowView ShadowView::Fit(const FrameView& frame, int mapSize) {
    Vec3 forward = Row(frame.view, 2);
    float reach = ReachFor(frame.cameraPosition.y);
    // The sphere around the slice of the view from the camera to `reach`, centred halfway.
    float tanY = 1 / frame.projection.At(1, 1), tanX = 1 / frame.projection.At(0, 0);
    float halfWidth = reach * tanX, halfHeight = reach * tanY;
    float radius = std::sqrt(0.25f * reach * reach + halfWidth * halfWidth + halfHeight * halfHeight);
    Vec3 centre = frame.cameraPosition + forward * (0.5f * reach);

    Vec3 light = frame.lightDirection.Normalized();
    Vec3 up = std::fabs(light.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    Quat turn = Quat::LookRotation(light, up);
    // Whole texels across the light: the box slides in steps the map can show.
    Vec3 right = turn * Vec3::Right(), lightUp = turn * Vec3::Up();
    float texel = 2 * radius / static_cast<float>(mapSize);
    float x = std::floor(Dot(centre, right) / texel) * texel;
    float y = std::floor(Dot(centre, lightUp) / texel) * texel;
    centre = centre + right * (x - Dot(centre, right)) + lightUp * (y - Dot(centre, lightUp));

    ShadowView s;
    s.radius = radius;
    // Room above the slice for casters that stand higher (floodlight poles, cars in the air).
    s.depthRange = 4 * radius;
    Matrix4 view = Matrix4::View(centre - light * (2 * radius), turn);
    Matrix4 box;
    box.At(0, 0) = 1 / radius;
    box.At(1, 1) = 1 / radius;
    box.At(2, 2) = 2 / s.depthRange;
    box.At(2, 3) = -1;
    s.viewProjection = box * view;
    return s;
}

}  // namespace crumple::platform
