#include "platform/app/PlatformComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace crumple::platform {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<Text>("Text");
}

void AddPlatformSystems(Scene& scene) { (void)scene; }

}  // namespace crumple::platform
