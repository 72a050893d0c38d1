#include "combat/FxParticles.h"

#include <algorithm>

#include "platform/core/GameTime.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"

namespace crumple::combat {

void FxParticles::Show(const platform::TemplateRef& fx, platform::Vec3 position,
                       platform::Quat rotation, float seconds) {
    platform::Scene& scene = GetScene();
    platform::SceneObject* effect = nullptr;
    if (spare_ && spareOf_ == fx.data.get()) {
        effect = spare_.Get();
        effect->GetTransform().SetPositionAndRotation(position, rotation);
        effect->SetActive(true);
        Restart(*effect);
    } else {
        if (spare_)
            scene.Destroy(*spare_);
        effect = &scene.Instantiate(fx, position, rotation);
    }
    spare_.Reset();
    particle = effect;
    particleOf_ = fx.data.get();
    hideAt_ = scene.Time().Time() + seconds;
}

void FxParticles::OnFrame() {
    // Checked at the same clock as a timed destruction, so the effect goes in the same frame.
    platform::SceneObject* effect = particle.Get();
    if (!effect || hideAt_ > GetScene().Time().Time())
        return;
    effect->SetActive(false);
    if (spare_)
        GetScene().Destroy(*spare_);
    spare_ = effect;
    spareOf_ = particleOf_;
    particle.Reset();
}

void FxParticles::OnDisable() {
    // Nothing hides the effect while this is off: the scene's clock ends it instead, and the
    // spent one is not worth keeping.
    platform::Scene& scene = GetScene();
    if (platform::SceneObject* effect = particle.Get()) {
        double left = hideAt_ - scene.Time().Time();
        scene.Destroy(*effect, static_cast<float>(std::max(left, 0.0)));
    }
    if (spare_)
        scene.Destroy(*spare_);
    spare_.Reset();
}

void FxParticles::Restart(platform::SceneObject& effect) {
    effect.ForEachComponentInChildren<platform::ParticleSystem>(
        [](platform::ParticleSystem& system) { system.Restart(); });
}

}  // namespace crumple::combat
