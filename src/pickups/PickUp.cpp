#include "pickups/PickUp.h"

#include "pickups/CarPickUpManager.h"
#include "pickups/DistanceScaler.h"
#include "pickups/PickUpStyle.h"
#include "pickups/Rotator.h"
#include "pickups/VisibilityTool.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCodecs.h"

namespace crumple::pickups {

void PickUp::Initialize(PickUpType kind, const PickUpStyle& style) {
    type = kind;
    platform::Scene& scene = GetScene();
    platform::Transform& self = GetTransform();
    platform::SceneObject& visual =
        scene.Instantiate(style[kind], self.Position(), self.Rotation(), &self);
    auto& scaler = visual.AddComponent<DistanceScaler>();
    scaler.Init(style.ScaleRatio(), scaleDistance, style.Position());
    // The style promises a renderer in every visual; one without stays visible-switch free.
    auto* renderer = visual.GetComponentInChildren<platform::Renderer>();
    if (!renderer)
        return;
    auto& tool = renderer->Object().AddComponent<VisibilityTool>();
    tool.Components().emplace_back(&scaler);
    if (auto* rotator = Object().GetComponent<Rotator>())
        tool.Components().emplace_back(rotator);
}

void PickUp::OnTriggerEnter(platform::Collider& other) {
    // Cars collect by driving through; a car's sensor sphere (the AI driver's detector reaches
    // 100 m) would otherwise sweep up every pickup in the arena.
    if (other.isTrigger)
        return;
    auto* manager = other.Object().GetComponentInParent<CarPickUpManager>();
    if (!manager)
        return;
    manager->PickUp(type);
    // Off at once, so that no other collider of this car, nor another car, takes it as well.
    GetScene().Destroy(Object());
    Object().SetActive(false);
}

void PickUp::DescribeFields(platform::FieldList<PickUp>& fields) {
    fields.Field("scaleDistance", &PickUp::scaleDistance).Min(0).Field("pickUpType", &PickUp::type);
}

}  // namespace crumple::pickups
