/*
 * Connects the engine's parts to the scene code in two steps. The registration ties each component
 * type to the name that data files use, and App runs it once, before its first scene. The system
 * setup runs for every new scene, before App populates it from scene data. There the systems are
 * added in a chosen order, and the renderer gets a callback into the physics world to find the
 * ground under shadows.
 */
#include "platform/app/PlatformComponents.h"

#include "platform/ads/AdVideoOverlay.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshFile.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShadowProjector.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/model/Model.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ActiveSwitch.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFeedback.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DesktopOnly.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyCapture.h"
#include "platform/ui/MenuPanel.h"
#include "platform/ui/NarrowPlacement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StackLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchDriveControls.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/CarLights.h"
#include "platform/vehicle/EngineSound.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/ImpactSound.h"
#include "platform/vehicle/Shadow.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "platform/vehicle/WheelCollider.h"
#include "platform/vehicle/WheelVisual.h"

namespace crumple::platform {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    // The string is what files refer to and is separate from the C++ type name. A class can be
    // renamed freely, but a changed string no longer matches the files that use the old one.
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
    registry.Register<Text>("Text");
    registry.Register<Image>("Image");
    registry.Register<Animator>("Animator");
    registry.Register<RawImage>("RawImage");
    registry.Register<Button>("Button");
    registry.Register<ButtonFeedback>("ButtonFeedback");
    registry.Register<ActiveSwitch>("ActiveSwitch");
    registry.Register<MenuPanel>("MenuPanel");
    registry.Register<KeyCapture>("KeyCapture");
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<NarrowPlacement>("NarrowPlacement");
    registry.Register<StackLayout>("StackLayout");
    registry.Register<TouchDriveControls>("TouchDriveControls");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<MeshCollider>("MeshCollider");
    registry.Register<VehicleController>("VehicleController");
    registry.Register<WheelCollider>("WheelCollider");
    registry.Register<Shadow>("Shadow");
    registry.Register<ShadowProjector>("ShadowProjector");
    registry.Register<FollowCamera>("FollowCamera");
    registry.Register<EngineSound>("EngineSound");
    registry.Register<CarLights>("CarLights");
    registry.Register<ImpactSound>("ImpactSound");
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<Model>("Model");
    registry.Register<WheelVisual>("WheelVisual");
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<AdVideoOverlay>("AdVideoOverlay");
    // Registered in every build, so the same scene file can name it on the desktop and in the
    // browser; the difference lies in its OnCreate.
    registry.Register<DesktopOnly>("DesktopOnly");
}

// The scene must already have its engine and its name, since the settings, the baked mesh path and
// the audio output are taken from them. A given `navMeshes` has to outlive the scene; App keeps
// one cache for all its scenes.
void AddPlatformSystems(Scene& scene, NavMeshCache* navMeshes) {
    // The physics world comes first: later systems see the poses of the step just taken.
    auto& physics =
        scene.AddSystem<PhysicsWorld>(scene, PhysicsSettings::Load(scene.GetEngine().Assets()));
    scene.AddSystem<VehicleRegistry>(scene);
    const AssetLibrary& assets = scene.GetEngine().Assets();
    // The baked file is looked up by asset root and scene name, so two scenes of the same name
    // share one path.
    scene.AddSystem<NavMeshSystem>(scene, NavMeshBuildSettings::Load(assets), navMeshes,
                                   BakedNavMeshFile(assets.Root(), scene.Name()));
    // The interface is laid out before the frame is drawn, so the picture shows this frame's.
    scene.AddSystem<UiSystem>(scene);
    // Shadows land on whatever collider lies below them, their own layer (the car's) excepted.
    scene.AddSystem<RenderSystem>(scene).SetGroundProbe(
        [&physics](Vec3 origin, float reach, int ignoredLayer) -> std::optional<GroundHit> {
            LayerMask mask;
            // Clears the one bit of the ignored layer: layer 8 removes the value 256. A layer
            // outside 0 to 31, such as -1, ignores nothing, and the range check also avoids a
            // shift that C++ leaves undefined.
            if (ignoredLayer >= 0 && ignoredLayer < 32)
                mask.bits &= ~(1u << static_cast<unsigned>(ignoredLayer));
            // Casts straight down from the origin, no further than `reach`; with no collider in
            // that range the probe gives nullopt instead of a far or made-up ground.
            auto hit = physics.Raycast(origin, -Vec3::Up(), reach, mask);
            if (!hit)
                return std::nullopt;
            return GroundHit{hit->point, hit->normal, hit->distance};
        });
    // The system belongs to this scene, while the output it plays through is the engine's and
    // stays across scene loads.
    scene.AddSystem<AudioSystem>(scene, scene.GetEngine().Audio());
}

}  // namespace crumple::platform
