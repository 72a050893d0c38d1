#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Random.h"
#include "platform/core/Vec3.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace crumple::platform {

/// A particle effect such as smoke, fire, sparks or a nitro flame, simulated on the CPU in scaled
/// game time and drawn as camera-facing soft discs. Particles leave along the object's up axis
/// within a cone. Its random stream is seeded from the scene's seed, so headless runs repeat.
class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vec3 position;  ///< world (m), or relative to the object without `worldSpace`
        Vec3 velocity;  ///< (m/s), in the same space
        float age = 0;  ///< (s)
        float lifetime = 1;
    };

    bool emitting = true;     ///< whether new particles are born; the game switches this
    float rate = 10;          ///< particles per second while emitting
    int burstCount = 0;       ///< born at once each time emission starts
    float lifetime = 1.5f;    ///< (s)
    float startSpeed = 1.5f;  ///< (m/s)
    float spreadAngle = 20;   ///< half angle of the cone around the up axis (degrees)
    float startSize = 0.4f;   ///< diameter at birth (m)
    float endSize = 1.2f;     ///< diameter at death (m)
    Color startColor{0.55f, 0.55f, 0.55f, 0.7f};
    Color endColor{0.4f, 0.4f, 0.4f, 0};
    float gravity = -0.1f;   ///< times the downward 9.81 m/s² (negative rises, like smoke)
    bool worldSpace = true;  ///< particles stay where they were born, or move with the object
    bool additive = false;   ///< glow (fire, sparks) instead of covering (smoke)
    /// The outer part of each disc's radius over which it fades out (0.05 to 1): lower makes
    /// dense puffs (a fireball), higher soft haze.
    float edgeSoftness = 0.8f;
    int maxParticles = 300;

    const std::vector<Particle>& Particles() const { return particles_; }
    /// Where a particle is now in world space (m).
    Vec3 WorldPosition(const Particle& p) const;
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

    /// Births `count` particles now, emitting or not (hit sparks).
    void Emit(int count);
    void Clear() { particles_.clear(); }
    /// Starts over as a fresh clone would: no particles, the burst again and a new random
    /// stream. For an effect that is kept and shown again.
    void Restart();

    void OnStart() override;
    void OnFrame() override;
    Bounds WorldBounds() const override;

    static void DescribeFields(FieldList<ParticleSystem>& fields);

private:
    void Advance(float seconds);
    void SeedRandom();

    std::vector<Particle> particles_;
    Random random_;
    float pending_ = 0;         ///< fraction of a particle owed by the rate
    bool wasEmitting_ = false;  ///< to burst when emission starts
};

}  // namespace crumple::platform
