#include "platform/render/Visibility.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"

namespace crumple::platform {

void Visibility::Update(Scene& scene, const std::vector<Frustum>& cameras) {
    // Runs every frame: the lists are members so that their storage is kept between frames.
    seen_.clear();
    // Boxing every renderer of every car each frame was the dearest part of a headless match,
    // and only the objects that hear the reports care about the answer.
    scene.FindObjectsOfType(renderers_, [](const Renderer& r) {
        return r.IsActiveAndEnabled() && r.Object().ListensForVisibility();
    });
    for (Renderer* r : renderers_) {
        Bounds box = r->WorldBounds();
        if (std::any_of(cameras.begin(), cameras.end(),
                        [&box](const Frustum& f) { return f.Intersects(box); }))
            seen_.emplace_back(r);
    }
    // Every flag is set before any report, so handlers see one consistent state.
    seenSorted_.clear();
    for (auto& ref : seen_)
        seenSorted_.push_back(ref.Get());
    std::sort(seenSorted_.begin(), seenSorted_.end());
    lost_.clear();
    found_.clear();
    for (auto& ref : visible_) {
        Renderer* r = ref.Get();
        if (r && r->visible_ && !std::binary_search(seenSorted_.begin(), seenSorted_.end(), r)) {
            r->visible_ = false;
            lost_.push_back(ref);
        }
    }
    for (auto& ref : seen_) {
        if (!ref->visible_) {
            ref->visible_ = true;
            found_.push_back(ref);
        }
    }
    visible_.swap(seen_);
    for (auto& ref : lost_) {
        if (Renderer* r = ref.Get())
            scene.SendToObject(r->Object(), [](Component& c) { c.OnBecameInvisible(); });
    }
    for (auto& ref : found_) {
        if (Renderer* r = ref.Get())
            scene.SendToObject(r->Object(), [](Component& c) { c.OnBecameVisible(); });
    }
}

}  // namespace crumple::platform
