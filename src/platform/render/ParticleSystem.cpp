/*
 * Simulates a particle effect on the CPU and answers where each particle is, how big and in what
 * colour. OnStart seeds the random stream; each OnFrame hands the frame's time step to Advance,
 * which ages and moves the living particles, removes the dead and calls Emit for bursts and for
 * the steady rate. Size, colour and world position are derived on request from a particle's stored
 * state.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Fnv1a.h"
#include "platform/core/GameTime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace crumple::platform {

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void ParticleSystem::OnStart() {
    SeedRandom();
}

// Clearing `wasEmitting_` makes the next Advance burst again if the effect is emitting.
void ParticleSystem::Restart() {
    particles_.clear();
    pending_ = 0;
    wasEmitting_ = false;
    SeedRandom();
}

void ParticleSystem::SeedRandom() {
    // The object's path tells effects apart and the scene's seed varies them between runs,
    // without a draw from the scene's own stream (which would shift the match's draws).
    Fnv1a h(Fnv1a::Offset ^ GetScene().Seed());
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        h.Bytes(t->Object().name.data(), t->Object().name.size());
    // The number of particle systems goes in too, so clones with the same path differ when they
    // start at different counts.
    const std::string count = std::to_string(GetScene().CountObjectsOfType<ParticleSystem>());
    random_.Seed(h.Bytes(count.data(), count.size()).Value());
}

void ParticleSystem::OnFrame() {
    Advance(GetScene().Time().DeltaTime());
}

// Deaths come before births to free room under `maxParticles`, and newborns first age and move on
// the next frame.
void ParticleSystem::Advance(float seconds) {
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity.y -= 9.81f * gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting && !wasEmitting_ && burstCount > 0)
        Emit(burstCount);
    // Updated before the early return below, so that switching emission off and on again brings a
    // new burst.
    wasEmitting_ = emitting;
    if (!emitting) {
        pending_ = 0;
        return;
    }
    // Carries the fraction over: at rate 10, a step of 0.25 s owes 2.5, so 2 are born and 0.5
    // waits. Births refused at the limit are not owed later.
    pending_ += std::max(rate, 0.0f) * seconds;
    int born = static_cast<int>(pending_);
    pending_ -= static_cast<float>(born);
    Emit(born);
}

void ParticleSystem::Emit(int count) {
    const Transform& t = GetTransform();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction in the cone around local up, drawn uniformly over its cap.
        float cosMax = std::cos(spreadAngle * std::numbers::pi_v<float> / 180.0f);
        // Equal steps of the cosine cover equal areas of a sphere, so drawing the angle itself
        // would crowd particles around the axis.
        float cosTheta = random_.Range(cosMax, 1.0f);
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        float phi = random_.Range(0.0f, 2 * std::numbers::pi_v<float>);
        Vec3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        Particle p;
        p.lifetime = lifetime * random_.Range(0.8f, 1.0f);
        p.velocity = local * startSpeed * random_.Range(0.7f, 1.0f);
        // Without `worldSpace` the velocity stays in the object's axes, and WorldPosition turns
        // the particle with the object.
        if (worldSpace) {
            p.position = t.Position();
            p.velocity = t.TransformDirection(p.velocity);
        }
        particles_.push_back(p);
    }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (worldSpace)
        return p.position;
    // Applies rotation and position but not the object's scale.
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * p.position;
}

float ParticleSystem::SizeAt(const Particle& p) const {
    // Linear in the share of life spent: from 0.4 to 1.2 m, a particle at half its life measures
    // 0.8 m.
    return Lerp(startSize, endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return {Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t),
            Lerp(startColor.b, endColor.b, t), Lerp(startColor.a, endColor.a, t)};
}

Bounds ParticleSystem::WorldBounds() const {
    Vec3 origin = GetTransform().Position();
    if (particles_.empty())
        return {origin, Vec3::Zero()};
    // Starting from the object's own position keeps it inside the box even when all particles have
    // drifted away.
    Vec3 lo = origin, hi = origin;
    // Half the larger diameter, so the discs fit at any age.
    float grow = std::max(startSize, endSize) * 0.5f;
    for (const Particle& p : particles_) {
        Vec3 w = WorldPosition(p);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return Bounds::FromMinMax(lo - Vec3{grow, grow, grow}, hi + Vec3{grow, grow, grow});
}

void ParticleSystem::DescribeFields(FieldList<ParticleSystem>& fields) {
    fields.Field("emitting", &ParticleSystem::emitting)
        .Field("rate", &ParticleSystem::rate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("additive", &ParticleSystem::additive)
        .Field("edgeSoftness", &ParticleSystem::edgeSoftness)
        .Field("maxParticles", &ParticleSystem::maxParticles);
}

}  // namespace crumple::platform
