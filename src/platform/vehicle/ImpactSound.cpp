/*
 * Turns the start of a collision into at most one crash sound and a shake of the follow camera.
 * OnCollisionBegin works out the closing speed, has VolumeFor turn it into loudness, and drops
 * hits that are too soft, too soon or already played by the other body. The contact point then
 * serves both the sound and the distance for ShakeFor. lastTime_ spaces this object's crashes and
 * also tells the other body, through LastPlayTime, that a hit was heard.
 */
#include "platform/vehicle/ImpactSound.h"

#include <algorithm>

#include "platform/core/GameTime.h"
#include "platform/physics/Collision.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/vehicle/FollowCamera.h"

namespace crumple::platform {

float ImpactSound::VolumeFor(float closingSpeed) const {
    if (closingSpeed < minImpactSpeed)
        return 0;
    float share = std::clamp(
        (closingSpeed - minImpactSpeed) / std::max(fullImpactSpeed - minImpactSpeed, 0.01f), 0.0f,
        1.0f);
    return maxVolume * (quietestVolume + (1 - quietestVolume) * share);
}

// With the default fields, 27.5 m/s seen from 15 m gives hardness 0.5 and nearness 0.5, so (0.4 +
// 0.3) * 0.5 = 0.35.
float ImpactSound::ShakeFor(float closingSpeed, float cameraDistance) const {
    if (closingSpeed < shakeImpactSpeed || cameraDistance >= shakeRadius)
        return 0;
    float hardness = std::clamp(
        (closingSpeed - shakeImpactSpeed) / std::max(fullShakeSpeed - shakeImpactSpeed, 0.01f),
        0.0f, 1.0f);
    float nearness = 1 - cameraDistance / std::max(shakeRadius, 0.01f);
    return (0.4f + 0.6f * hardness) * nearness;
}

void ImpactSound::ShakeCamera(float closingSpeed, Vec3 at) {
    auto* camera = GetScene().FindObjectOfType<FollowCamera>();
    if (!camera || !camera->IsEnabled())
        return;
    float strength = ShakeFor(closingSpeed, (camera->GetTransform().Position() - at).Length());
    if (strength > 0)
        camera->Shake(strength);
}

void ImpactSound::OnCollisionBegin(const Collision& collision) {
    if (clips.empty())
        return;
    // The normal points toward this body and the relative velocity is the other's minus ours,
    // so their product is how fast the two met; a glancing scrape scores low.
    float closing = collision.contacts.empty()
                        ? collision.relativeVelocity.Length()
                        : Dot(collision.relativeVelocity, collision.contacts.front().normal);
    float volume = VolumeFor(closing);
    double now = GetScene().Time().Time();
    // Leaving here also skips the camera shake, so a hit that makes no sound does not move the
    // view.
    if (volume <= 0 || now - lastTime_ < minInterval)
        return;
    if (collision.otherRoot)
        if (auto* other = collision.otherRoot->GetComponent<ImpactSound>();
            other && other != this && other->LastPlayTime() == now)
            return;  // the other car already made this crash heard
    const auto& clip = clips[static_cast<std::size_t>(played_) % clips.size()];
    if (!clip)
        return;
    Vec3 at =
        collision.contacts.empty() ? GetTransform().Position() : collision.contacts.front().point;
    if (AudioSource* player = source.Get())
        player->PlayOneShot(clip, volume);
    else
        AudioSource::PlayClipAtPoint(GetScene(), clip, at, volume);
    ShakeCamera(closing, at);
    // Set only once a clip was played, so a rejected hit neither restarts the interval nor uses up
    // a variant.
    lastTime_ = now;
    lastVolume_ = volume;
    ++played_;
}

void ImpactSound::DescribeFields(FieldList<ImpactSound>& fields) {
    fields.Field("clips", &ImpactSound::clips)
        .Field("source", &ImpactSound::source)
        .Field("minImpactSpeed", &ImpactSound::minImpactSpeed)
        .Field("fullImpactSpeed", &ImpactSound::fullImpactSpeed)
        .Field("quietestVolume", &ImpactSound::quietestVolume)
        .Field("maxVolume", &ImpactSound::maxVolume)
        .Field("minInterval", &ImpactSound::minInterval)
        .Field("shakeImpactSpeed", &ImpactSound::shakeImpactSpeed)
        .Field("fullShakeSpeed", &ImpactSound::fullShakeSpeed)
        .Field("shakeRadius", &ImpactSound::shakeRadius)
        .Min(0);
}

}  // namespace crumple::platform
