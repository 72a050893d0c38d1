#pragma once

#include "platform/core/Color.h"
#include "platform/render/Matrix4.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

class Scene;

/// A perspective camera looking along its object's forward axis. The camera on the object tagged
/// "MainCamera" is the one the screen shows; every enabled camera counts for visibility.
class Camera : public Component {
public:
    float fieldOfView = 60;  ///< vertical (degrees)
    /// A screen too narrow to show this much across (a phone held upright) widens the vertical
    /// field of view until it does (degrees); 0 keeps `fieldOfView` on every screen.
    float minHorizontalFieldOfView = 0;
    float nearClip = 0.3f;    ///< (m)
    float farClip = 400;      ///< (m)
    bool skyGradient = true;  ///< clear to the sky gradient rather than `backgroundColor`
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Color skyTop{0.33f, 0.58f, 0.92f, 1};      ///< straight up
    Color skyHorizon{0.80f, 0.88f, 0.95f, 1};  ///< at and below the horizon; also the fog colour
    float fogStart = 90;                       ///< distance where fog begins (m)
    float fogEnd = 320;                        ///< distance where it hides everything (m)

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    /// The vertical field of view used on a screen of `aspect` (width / height) (degrees).
    float VerticalFieldOfView(float aspect) const;
    /// The colour distant things fade to.
    Color FogColor() const { return skyGradient ? skyHorizon : backgroundColor; }

    /// The enabled camera on the first active object tagged "MainCamera", or null.
    static Camera* Main(const Scene& scene);

    static void DescribeFields(FieldList<Camera>& fields);
};

}  // namespace crumple::platform
