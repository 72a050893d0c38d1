/*
 * Drives a beam's look from one clock, counter, which is compared with fixed thresholds on each
 * frame to switch the bolt, its width, the particles and the sound. Creation finds the bolt, and
 * OnStart records its scale and the end time, which the later steps rely on. The end time runs
 * separately from the clock and switches the object off whatever the flicker is doing.
 */
#include "weapons/Beam.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameTime.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::weapons {

void Beam::OnCreate() {
    beam = GetTransform().Find(BeamString);
}

void Beam::OnStart() {
    // A delay of 1 s starts the clock at 1.0 instead of 2.0, and the bolt then stays dark until it
    // passes 1.9.
    counter -= startDelay;
    ToggleParticles(false);
    // Widths are computed from this stored scale, so it must be taken before SetBeamScale first
    // changes the bolt; otherwise 0.7 would apply to an already narrowed width.
    if (platform::Transform* bolt = beam.Get())
        scaleBuffer = bolt->localScale;
    stopTime = GetScene().Time().Time() + beamDuration;
}

void Beam::OnFrame() {
    if (counter > 2.0f)
        MatOffset();
    if (beamDuration < 0) {
        counter = 2.35f;
        ActivateBeam(1.0f);
    } else {
        // Steps on the clock: 1.9 to 2.0 thin at 0.3, dark until 2.1, 0.7 until 2.2, dark until
        // 2.3, then full width. From 2.4 no branch matches until beamDuration + 2.4 (5.4 for 3 s),
        // which is what holds the beam on.
        counter += GetScene().Time().DeltaTime();
        if (counter > 1.9f && counter < 2.0f) {
            ActivateBeam(0.3f);
            PlayAudio(true);
        } else if (counter < 2.1f) {
            DeactivateBeam();
        } else if (counter < 2.2f) {
            ActivateBeam(0.7f);
        } else if (counter < 2.3f) {
            ShowBeam(false);
            ToggleParticles(false);
        } else if (counter < 2.4f) {
            ActivateBeam(1.0f);
        } else if (counter > beamDuration + 2.4f) {
            DeactivateBeam();
            PlayAudio(false);
            // A pause of 2 s sets the clock back to 0, so about 1.9 s pass in the dark before the
            // first thin step.
            counter = 2.0f - pauseDelay;
        }
    }
    if (GetScene().Time().Time() > stopTime) {
        Object().SetActive(false);
        GetScene().Destroy(Object(), RemoveDelay);
    }
}

void Beam::ActivateBeam(float coef) {
    SetBeamScale(coef);
    ShowBeam(true);
    ToggleParticles(true);
}

void Beam::DeactivateBeam() {
    ShowBeam(false);
    ToggleParticles(false);
}

void Beam::ShowBeam(bool shown) {
    if (platform::Transform* bolt = beam.Get())
        bolt->Object().SetActive(shown);
}

void Beam::SetBeamScale(float coef) {
    // Both axes across the bolt take the stored x, so the bolt stays round as it widens.
    if (platform::Transform* bolt = beam.Get())
        bolt->localScale = {scaleBuffer.x * coef, bolt->localScale.y, scaleBuffer.x * coef};
}

void Beam::ToggleParticles(bool emit) {
    for (const auto& ref : particles) {
        if (platform::ParticleSystem* p = ref.Get())
            p->emitting = emit;
    }
}

platform::MeshRenderer* Beam::BoltRenderer() {
    // A clone's bolt builds its renderer from its model when the bolt is created, after this
    // component's own creation: the renderer is looked up when first needed.
    if (!beamRenderer) {
        if (platform::Transform* bolt = beam.Get())
            beamRenderer = bolt->Object().GetComponentInChildren<platform::MeshRenderer>();
    }
    return beamRenderer.Get();
}

void Beam::MatOffset() {
    platform::MeshRenderer* renderer = BoltRenderer();
    if (!renderer || renderer->sharedMaterials.empty() || !renderer->sharedMaterials[0])
        return;
    // The shared material: every beam shows the same scroll, and it carries on to the next.
    platform::Vec2& offset = renderer->sharedMaterials[0]->textureOffset;
    float step = animationSpeed * GetScene().Time().DeltaTime();
    // fmod drops whole texture widths, so 0.95 plus 0.1 becomes 0.05 and the offset stays between
    // -1 and 1.
    offset.x = std::fmod(offset.x + step * xMultiplier, 1.0f);
    offset.y = std::fmod(offset.y + step * yMultiplier, 1.0f);
}

void Beam::PlayAudio(bool play) {
    platform::AudioSource* source = Object().GetComponent<platform::AudioSource>();
    if (!source)
        return;
    if (play)
        source->Play();
    else
        source->Stop();
}

void Beam::DescribeFields(platform::FieldList<Beam>& fields) {
    fields.Field("counter", &Beam::counter)
        .Field("startDelay", &Beam::startDelay)
        .Field("pauseDelay", &Beam::pauseDelay)
        .Field("beamDuration", &Beam::beamDuration)
        .Field("animationSpeed", &Beam::animationSpeed)
        .Field("xMultiplier", &Beam::xMultiplier)
        .Field("yMultiplier", &Beam::yMultiplier)
        .Field("particles", &Beam::particles);
}

}  // namespace crumple::weapons
