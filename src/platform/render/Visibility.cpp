#include "platform/render/Visibility.h"

#include <algorithm>
#include <unordered_set>

#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

void Visibility::Update(Scene& scene, const std::vector<Frustum>& cameras) {
    std::vector<Ref<Renderer>> seen;
    for (Renderer* r : scene.FindObjectsOfType<Renderer>()) {
        if (!r->IsActiveAndEnabled())
            continue;
        Bounds box = r->WorldBounds();
        if (std::any_of(cameras.begin(), cameras.end(),
                        [&box](const Frustum& f) { return f.Intersects(box); }))
            seen.emplace_back(r);
    }
    // Every flag is set before any report, so handlers see one consistent state.
    std::unordered_set<const Renderer*> seenSet;
    for (auto& ref : seen)
        seenSet.insert(ref.Get());
    std::vector<Ref<Renderer>> lost, found;
    for (auto& ref : visible_) {
        Renderer* r = ref.Get();
        if (r && r->visible_ && !seenSet.contains(r)) {
            r->visible_ = false;
            lost.push_back(ref);
        }
    }
    for (auto& ref : seen) {
        if (!ref->visible_) {
            ref->visible_ = true;
            found.push_back(ref);
        }
    }
    visible_ = seen;
    for (auto& ref : lost) {
        if (Renderer* r = ref.Get())
            scene.SendToObject(r->Object(), [](Component& c) { c.OnBecameInvisible(); });
    }
    for (auto& ref : found) {
        if (Renderer* r = ref.Get())
            scene.SendToObject(r->Object(), [](Component& c) { c.OnBecameVisible(); });
    }
}

}  // namespace crumple::platform
