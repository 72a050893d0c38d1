/*
 * Gives colliders visible blocks as child objects named ColliderView, which also marks them as
 * done for later calls. ShowColliders first collects the boxes and wheels that want a view, then
 * builds them all. A box view gets its colour once, from the car it belongs to or from its shape
 * and place. A wheel view also carries a component that copies the suspension, steering and spin
 * in each late frame.
 */
#include "platform/app/ColliderView.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/vehicle/WheelCollider.h"

namespace crumple::platform {

namespace {

constexpr const char* ViewName = "ColliderView";

/// Places a wheel's block where the car's controller last put the wheel.
class WheelView : public Component {
public:
    Ref<WheelCollider> wheel;

    void OnLateFrame() override {
        WheelCollider* w = wheel.Get();
        // When the wheel no longer resolves, the block keeps its last pose.
        if (!w)
            return;
        const WheelState& s = w->State();
        Transform& t = GetTransform();
        t.localPosition = {0, -s.suspensionLength, 0};
        // Steering is the outer turn and spin the inner one, so the axle swings with the steering
        // while the wheel rolls about it.
        t.localRotation = Quat::Euler(0, s.steerDegrees, 0) * Quat::Euler(s.SpinDegrees(), 0, 0);
    }
};

bool HasView(const Transform& t) {
    return t.Find(ViewName) != nullptr;
}

/// Whether anything in the tree draws a mesh of its own (a view of ours does not count).
bool DrawsItself(const Transform& t) {
    // Skips the whole view object, so boxes from an earlier call do not make a bare tree look as
    // if it had a model.
    if (t.Object().name == ViewName)
        return false;
    if (t.Object().GetComponent<MeshRenderer>())
        return true;
    for (const Transform* child : t.Children()) {
        if (DrawsItself(*child))
            return true;
    }
    return false;
}

Color CarColor(const Transform& root, const Scene& scene) {
    static constexpr Color Palette[] = {{0.86f, 0.12f, 0.12f, 1}, {0.98f, 0.55f, 0.08f, 1},
                                        {0.98f, 0.86f, 0.12f, 1}, {0.45f, 0.85f, 0.15f, 1},
                                        {0.25f, 0.65f, 0.98f, 1}, {0.55f, 0.25f, 0.85f, 1},
                                        {0.15f, 0.25f, 0.80f, 1}, {0.95f, 0.95f, 0.95f, 1}};
    // Cars take the palette's colours in the order they stand among the scene's roots.
    std::size_t index = 0;
    // Only roots with a Rigidbody count. With the roots ground, car, car, the second car gets
    // index 1, the orange; a ninth car has index 8 and wraps to the first colour.
    for (SceneObject* r : scene.Roots()) {
        if (&r->GetTransform() == &root)
            break;
        if (r->GetComponent<Rigidbody>())
            ++index;
    }
    return Palette[index % std::size(Palette)];
}

Color StaticColor(const BoxCollider& box) {
    Vec3 size = Scale(box.size, box.GetTransform().LossyScale());
    Vec3 up = box.GetTransform().Up();
    // The y of the up vector is the cosine of the tilt, so 0.995 lets a box lean about 5.7 degrees
    // before it counts as a ramp.
    if (up.y < 0.995f)
        return {0.95f, 0.72f, 0.10f, 1};  // tilted: a ramp
    // Dirt is a slab thinner than a tenth of its shorter side, with its origin below 0.5. A 20 by
    // 1 by 30 slab passes, as 1 < 2; a 4 by 1 by 4 block does not, as 1 > 0.4.
    if (size.y < 0.1f * std::fmin(size.x, size.z) && box.GetTransform().Position().y < 0.5f)
        return {0.56f, 0.46f, 0.34f, 1};  // packed dirt
    return {0.60f, 0.59f, 0.57f, 1};      // concrete
}

void AddBoxView(Scene& scene, BoxCollider& box) {
    Transform& t = box.GetTransform();
    const Transform& root = t.Root();
    bool moving = root.Object().GetComponent<Rigidbody>() != nullptr;
    auto& view = scene.CreateObject(ViewName, &t);
    view.GetTransform().localPosition = box.center;
    auto& renderer = view.AddComponent<MeshRenderer>();
    Material& material = renderer.GetMaterial();
    material.SetColor(moving ? CarColor(root, scene) : StaticColor(box));
    view.AddComponent<MeshFilter>().sharedMesh = MakeBox(box.size);
}

void AddWheelView(Scene& scene, WheelCollider& wheel) {
    auto& view = scene.CreateObject(ViewName, &wheel.GetTransform());
    float d = wheel.radius * 2;
    view.AddComponent<MeshFilter>().sharedMesh = MakeBox({0.28f, d, d}, {0.12f, 0.12f, 0.13f, 1});
    // The dark colour sits in the mesh's vertices, so the material has to read it from there.
    view.AddComponent<MeshRenderer>().GetMaterial().vertexColors = true;
    view.AddComponent<WheelView>().wheel = wheel;
}

}  // namespace

void ShowColliders(Scene& scene, bool all) {
    auto wanted = [all](Transform& t) { return !HasView(t) && (all || !DrawsItself(t.Root())); };
    // Decide for every tree before adding boxes: our own boxes must not count as a model.
    std::vector<BoxCollider*> boxes;
    for (BoxCollider* box : scene.FindObjectsOfType<BoxCollider>()) {
        if (!box->isTrigger && wanted(box->GetTransform()))
            boxes.push_back(box);
    }
    std::vector<WheelCollider*> wheels;
    for (WheelCollider* wheel : scene.FindObjectsOfType<WheelCollider>()) {
        if (wanted(wheel->GetTransform()))
            wheels.push_back(wheel);
    }
    for (BoxCollider* box : boxes)
        AddBoxView(scene, *box);
    for (WheelCollider* wheel : wheels)
        AddWheelView(scene, *wheel);
}

}  // namespace crumple::platform
