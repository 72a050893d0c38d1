#pragma once

#include <vector>

#include "platform/core/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"

namespace crumple::platform {
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace crumple::platform

namespace crumple::weapons {

/// The look of a stun beam: it flickers on from thin to full width, holds, scrolls its texture
/// along the bolt, and switches its object off `beamDuration` after it started, removing it 2 s
/// later. The bolt is the direct child named "Beam"; its length runs along its local y.
class Beam : public platform::Component {
public:
    static constexpr const char* BeamString = "Beam";
    /// How long the switched-off object stays before it is removed (s).
    static constexpr float RemoveDelay = 2.0f;

    float counter = 2.0f;        ///< the flicker clock (s)
    platform::Vec3 scaleBuffer;  ///< the bolt's local scale when the beam started
    platform::Ref<platform::Transform> beam;
    float startDelay = 0;         ///< (s) taken off the clock at start
    float pauseDelay = 2.0f;      ///< (s) between two flicker cycles
    float beamDuration = 3.0f;    ///< (s) full width in a cycle, and the object's lifetime
    float animationSpeed = 2.0f;  ///< texture scroll speed (texture widths per second)
    float xMultiplier = 0;
    float yMultiplier = 1.0f;
    std::vector<platform::Ref<platform::ParticleSystem>> particles;  ///< entries may be empty
    double stopTime = 0;  ///< game time at which the object is switched off (s)
    platform::Ref<platform::MeshRenderer> beamRenderer;  ///< the bolt's, found at first use

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    static void DescribeFields(platform::FieldList<Beam>& fields);

private:
    void ActivateBeam(float coef);
    void DeactivateBeam();
    void ShowBeam(bool shown);
    void SetBeamScale(float coef);
    void ToggleParticles(bool emit);
    platform::MeshRenderer* BoltRenderer();
    void MatOffset();
    void PlayAudio(bool play);
};

}  // namespace crumple::weapons
