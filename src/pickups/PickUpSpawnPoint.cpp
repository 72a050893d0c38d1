/*
 * Makes a pickup of a random kind as a child of the marker, and that parenting is also the
 * occupancy record: IsEmpty looks for children, so the marker frees itself when the pickup is
 * destroyed. Spawn does not check IsEmpty; the caller must.
 */
#include "pickups/PickUpSpawnPoint.h"

#include "pickups/PickUp.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::pickups {

void PickUpSpawnPoint::OnCreate() {
    cachedTransform = GetTransform();
    boostersAmount = PickUpTypeCount;
}

bool PickUpSpawnPoint::IsEmpty() const {
    return GetTransform().Children().empty();
}

void PickUpSpawnPoint::Spawn(const PickUpStyle& style) {
    platform::Scene& scene = GetScene();
    // The upper bound is exclusive: 0 to 5 are drawn, matching the enum values.
    auto kind = static_cast<PickUpType>(scene.GetRandom().Range(0, boostersAmount));
    platform::Transform& at = *cachedTransform;
    platform::SceneObject& made =
        scene.Instantiate(boosterTemplate, at.Position(), at.Rotation(), &at);
    if (auto* pickup = made.GetComponent<PickUp>())
        pickup->Initialize(kind, style);
}

namespace {

bool IsPickUp(const platform::Component& c) {
    // The cast also accepts classes derived from PickUp, as the GetComponent lookup in Spawn needs
    // one on the template's root.
    return dynamic_cast<const PickUp*>(&c) != nullptr;
}

}  // namespace

void PickUpSpawnPoint::DescribeFields(platform::FieldList<PickUpSpawnPoint>& fields) {
    fields.Field("boosterTemplate", &PickUpSpawnPoint::boosterTemplate)
        .Required()
        .Rule([](const nlohmann::json& v, const platform::CheckContext& ctx) {
            platform::CheckTemplateRootHas(v, ctx, IsPickUp, "PickUp");
        });
}

}  // namespace crumple::pickups
