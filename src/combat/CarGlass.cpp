#include "combat/CarGlass.h"

#include "combat/DeformableMesh.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/Scene.h"

namespace crumple::combat {

void CarGlass::OnCreate() {
    auto* part = Object().GetComponent<DeformableMesh>();
    if (!part)
        return;
    subscribed_ = part;
    subscription_ = part->OnDeform.Add([this](DeformableMesh& d) { CarGlass_OnDeform(d); });
}

void CarGlass::OnDisable() {
    // The part may already be gone; the reset below makes a second call, from OnDestroy, do
    // nothing.
    if (DeformableMesh* part = subscribed_.Get())
        part->OnDeform.Remove(subscription_);
    subscribed_.Reset();
}

void CarGlass::CarGlass_OnDeform(DeformableMesh& deformable) {
    platform::SceneObject* pane = glass.Get();
    if (!pane || !pane->ActiveSelf())
        return;
    // Written as a negated "greater than", so damage equal to the threshold, or not a number,
    // leaves the pane whole.
    if (!(deformable.StructuralDamage() > threshold))
        return;
    if (debris) {
        // Falls from where the pane is, free of the car: cloned at the pane's world pose.
        const platform::Transform& at = GetTransform();
        platform::Scene& scene = GetScene();
        platform::SceneObject& pieces = scene.Instantiate(debris, at.Position(), at.Rotation());
        ThrowDebris(pieces);
        scene.Destroy(pieces, DebrisSeconds);
    }
    pane->SetActive(false);
}

void CarGlass::ThrowDebris(platform::SceneObject& pieces) const {
    auto* car = Object().GetComponentInParent<platform::Rigidbody>();
    if (!car)
        return;
    // Only the horizontal direction from the car's origin to the pane counts; a pane straight
    // above the origin has none and gets no burst.
    platform::Vec3 out = GetTransform().Position() - car->GetTransform().Position();
    out.y = 0;
    out = out.SquaredLength() > 1e-6f ? out.Normalized() : platform::Vec3::Zero();
    for (platform::Rigidbody* piece : pieces.GetComponentsInChildren<platform::Rigidbody>()) {
        platform::Vec3 at = piece->GetTransform().Position();
        piece->SetVelocity(car->PointVelocity(at) + out * DebrisBurstSpeed);
    }
}

void CarGlass::DescribeFields(platform::FieldList<CarGlass>& fields) {
    fields.Field("threshold", &CarGlass::threshold)
        .Field("glass", &CarGlass::glass)
        .Field("debris", &CarGlass::debris);
}

}  // namespace crumple::combat
