#include "platform/app/PlatformComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace crumple::platform {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<Text>("Text");
    registry.Register<Image>("Image");
    registry.Register<Animator>("Animator");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<SpriteRenderer>("SpriteRenderer");
}

void AddPlatformSystems(Scene& scene) { (void)scene; }

}  // namespace crumple::platform
