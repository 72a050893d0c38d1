#pragma once

#include "platform/core/Color.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

class Scene;

/// The sun: a directional light shining along its object's forward axis, with the ambient light
/// that fills the shade. A scene uses its first enabled light.
class Light : public Component {
public:
    Color color{1.0f, 0.95f, 0.85f, 1};  ///< warm sunlight
    float intensity = 1;
    Color ambient{0.50f, 0.56f, 0.66f, 1};  ///< cool sky light from all sides

    /// The direction the light travels, world space, unit.
    Vec3 Direction() const;

    /// The first enabled light of the scene, or null.
    static Light* Find(const Scene& scene);

    static void DescribeFields(FieldList<Light>& fields);
};

}  // namespace crumple::platform
