/*
 * Owns a scene's objects and drives their components through creation, frames and destruction.
 * RefreshSubtrees creates components, and UpdateLive enables them and queues their start; RunFrame
 * then starts them, calls the frame hooks, resumes routines and finally carries out due
 * destructions. Hooks may add or destroy things in the middle of a loop, so removal only empties
 * slots in objects_ and components_ and moves the memory to the dead lists. Compact closes the
 * gaps and frees that memory once the frame's hook passes are over.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/core/GameTime.h"

namespace crumple::platform {

Scene::Scene(Engine& engine, std::string sceneName, std::uint64_t seed)
    : engine_(engine),
      name_(std::move(sceneName)),
      seed_(seed),
      random_(seed),
      routines_(engine.Time()) {}

Scene::~Scene() {
    // Roots() returns a copy, so the loop survives changes to objects_; a root already destroyed
    // by another root's hooks is still in deadObjects_, where its state can be read.
    for (SceneObject* root : Roots())
        DestroyImmediate(*root);
    // Systems go before the graveyard so that none outlives the objects it refers to.
    systems_.clear();
}

GameTime& Scene::Time() const {
    return engine_.Time();
}

Log& Scene::GetLog() const {
    return engine_.GetLog();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    if (parent)
        object.GetTransform().SetParent(parent, false);
    return object;
}

void Scene::Destroy(SceneObject& object, float delaySeconds) {
    // Even a zero delay waits for DestroyDue at the end of a frame. With a delay of 2 at time 3,
    // the object goes in the first frame that ends at time 5 or later.
    pendingDestroys_.push_back({Ref<SceneObject>(object), Time().Time() + delaySeconds});
}

void Scene::DestroyImmediate(SceneObject& object) {
    if (!object.IsAlive())
        return;
    std::vector<SceneObject*> subtree;
    CollectSubtree(object, subtree);
    // End the objects' lives first so that the subtree counts as inactive, then run the
    // disable hooks and the destroy hooks, each over the whole subtree.
    std::vector<Ref<Component>> components = ComponentsOf(subtree);
    for (SceneObject* o : subtree)
        o->destroying_ = true;
    for (auto& ref : components) {
        if (Component* c = ref.Get())
            UpdateLive(*c);
    }
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c)
            continue;
        // OnDisable hooks may have started new routines since UpdateLive stopped the old ones.
        routines_.StopAll(*c);
        // OnDestroy pairs with OnCreate: a component whose object was never active gets neither.
        if (c->created_)
            c->OnDestroy();
    }
    // Lifetimes end only after the OnDestroy hooks of the whole subtree have run, so during those
    // hooks the components can still reach each other through Ref.
    for (auto& ref : components) {
        if (Component* c = ref.Get()) {
            routines_.StopAll(*c);
            Unregister(*c);
            c->lifetime_.End();
        }
    }
    object.GetTransform().DetachFromParent();
    for (SceneObject* o : subtree) {
        o->lifetime_.End();
        auto it = std::find_if(objects_.begin(), objects_.end(),
                               [o](const auto& p) { return p.get() == o; });
        if (it != objects_.end()) {
            deadObjects_.push_back(std::move(*it));
            *it = nullptr;
        }
    }
    compactNeeded_ = true;
}

void Scene::DontDestroyOnLoad(SceneObject& object) {
    // The mark goes on the root because MovePersistentObjectsTo looks only at roots and takes
    // their whole subtree along.
    object.GetTransform().Root().Object().persistent_ = true;
}

SceneObject* Scene::Find(std::string_view path) const {
    return FindByPath(Roots(), path);
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_) {
        if (o && o->IsAlive() && !o->GetTransform().Parent())
            roots.push_back(o.get());
    }
    return roots;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o && o->tag == tag && o->ActiveInHierarchy())
            return o.get();
    }
    return nullptr;
}

void Scene::RunFrame(int fixedSteps) {
    GameTime& time = Time();
    // Starts run before the first hook pass and again after each fixed step, so a component that
    // becomes live in step 1 takes part in step 2. One that becomes live during OnFrame is started
    // in the next frame and misses this frame's OnLateFrame.
    RunPendingStarts();
    for (int i = 0; i < fixedSteps; ++i) {
        time.BeginFixedStep();
        ForEachStarted(fixedStepHooks_, [](Component& c) { c.OnFixedStep(); });
        for (auto& system : systems_)
            system->FixedStep(GameTime::FixedStep);
        time.EndFixedStep();
        RunPendingStarts();
    }
    ForEachStarted(frameHooks_, [](Component& c) { c.OnFrame(); });
    routines_.ResumeTimed();
    ForEachStarted(lateFrameHooks_, [](Component& c) { c.OnLateFrame(); });
    for (auto& system : systems_)
        system->Render();
    routines_.ResumeEndOfFrame();
    DestroyDue();
    Compact();
}

void Scene::NotifyLoaded() {
    for (auto& system : systems_)
        system->OnSceneLoaded();
}

void Scene::MovePersistentObjectsTo(Scene& next) {
    for (SceneObject* root : Roots()) {
        if (!root->persistent_)
            continue;
        std::vector<SceneObject*> subtree;
        CollectSubtree(*root, subtree);
        for (SceneObject* o : subtree) {
            auto it = std::find_if(objects_.begin(), objects_.end(),
                                   [o](const auto& p) { return p.get() == o; });
            next.objects_.push_back(std::move(*it));
            *it = nullptr;
            o->scene_ = &next;
            for (auto& c : o->components_) {
                // Routines are tied to the old scene's clock and scheduler; they end here.
                routines_.StopAll(*c);
                // Unregister must come first: it finds the slot through sceneIndex_, which
                // Register overwrites.
                Unregister(*c);
                next.Register(*c);
            }
        }
    }
    compactNeeded_ = true;
}

void Scene::Register(Component& component) {
    component.sceneIndex_ = components_.size();
    components_.push_back(&component);
    ++componentsVersion_;
}

void Scene::Unregister(Component& component) {
    // The slot must still hold this component, so a repeated call does nothing. It is emptied and
    // not erased, because a running hook pass refers to components by position.
    if (component.sceneIndex_ < components_.size() &&
        components_[component.sceneIndex_] == &component) {
        components_[component.sceneIndex_] = nullptr;
        compactNeeded_ = true;
        ++componentsVersion_;
    }
}

// Brings live_ in line with the component's state and calls the matching hook only on a change.
// The flag is set before the hook, so a nested call from within it sees the new state and does not
// run the hook again.
void Scene::UpdateLive(Component& c) {
    bool shouldBeLive =
        c.lifetime_.Alive() && c.enabled_ && c.created_ && c.Object().ActiveInHierarchy();
    if (shouldBeLive && !c.live_) {
        c.live_ = true;
        if (!c.started_)
            pendingStarts_.emplace_back(c);
        c.OnEnable();
    } else if (!shouldBeLive && c.live_) {
        c.live_ = false;
        routines_.StopAll(c);
        c.OnDisable();
    }
}

void Scene::RemoveComponentNow(SceneObject& object, Component& component) {
    auto it = std::find_if(object.components_.begin(), object.components_.end(),
                           [&](const auto& p) { return p.get() == &component; });
    if (it == object.components_.end())
        return;
    bool wasCreated = component.created_;
    component.created_ = false;  // makes it ineligible to be live, so UpdateLive disables it
    UpdateLive(component);
    routines_.StopAll(component);
    if (wasCreated)
        component.OnDestroy();
    routines_.StopAll(component);
    Unregister(component);
    component.lifetime_.End();
    // The component may still be on a hook's stack; keep its memory until the frame ends.
    auto owned = std::find_if(object.components_.begin(), object.components_.end(),
                              [&](const auto& p) { return p.get() == &component; });
    deadComponents_.push_back(std::move(*owned));
    object.components_.erase(owned);
    object.ComponentsChanged();
}

void Scene::RunPendingStarts() {
    // Starting may create objects whose components start in the same pass.
    while (!pendingStarts_.empty()) {
        // The queue is moved out because OnStart may enable more components, which would grow the
        // vector being looped over; they form the next batch.
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& ref : batch) {
            Component* c = ref.Get();
            // A component toggled before its start can be queued twice, and started_ drops the
            // second entry. One that is no longer live is skipped here and queued again by
            // UpdateLive when it is next enabled.
            if (!c || c->started_ || !c->live_)
                continue;
            c->started_ = true;
            c->OnStart();
        }
    }
}

template <class F>
void Scene::ForEachStarted(HookList& list, F&& hook) {
    // The list caches the positions of components whose unusedHooks_ lacks this hook's bit: if
    // only those at 1 and 3 of five use it, places is {1, 3}. A change of componentsVersion_ makes
    // the positions outdated and forces a rebuild.
    if (list.stale || list.version != componentsVersion_) {
        list.places.clear();
        for (std::size_t i = 0; i < components_.size(); ++i) {
            const Component* c = components_[i];
            if (c && !(c->unusedHooks_ & list.hook))
                list.places.push_back(static_cast<std::uint32_t>(i));
        }
        list.version = componentsVersion_;
        list.stale = false;
    }
    // Places are read afresh each time because hooks may add or remove components: added ones
    // wait for the next pass, removed ones read as empty until the scene compacts its list.
    std::size_t count = list.places.size();
    for (std::size_t k = 0; k < count; ++k) {
        Component* c = components_[list.places[k]];
        if (c && c->live_ && c->started_) {
            hook(*c);
            // A bit that is set by the time the hook returns marks the list stale, so the next
            // pass leaves this component out. Reading c is valid even if the hook removed it, as
            // its memory stays until Compact.
            list.stale = list.stale || (c->unusedHooks_ & list.hook) != 0;
        }
    }
}

void Scene::DestroyDue() {
    double now = Time().Time();
    // Due objects are collected before they are destroyed, since their hooks may call Destroy and
    // add to pendingDestroys_ while erase_if walks it.
    std::vector<Ref<SceneObject>> due;
    std::erase_if(pendingDestroys_, [&](const TimedDestroy& d) {
        if (!d.object)
            return true;
        if (d.at > now)
            return false;
        due.push_back(d.object);
        return true;
    });
    for (auto& ref : due) {
        if (SceneObject* o = ref.Get())
            DestroyImmediate(*o);
    }
}

void Scene::Compact() {
    deadComponents_.clear();
    deadObjects_.clear();
    if (!compactNeeded_)
        return;
    compactNeeded_ = false;
    std::erase(components_, nullptr);
    // Erasing shifts positions: in [A, null, C], C moves from 2 to 1. The new version makes the
    // hook lists rebuild, and the loop below corrects sceneIndex_, which Unregister relies on.
    ++componentsVersion_;
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->sceneIndex_ = i;
    std::erase(objects_, nullptr);
}

void Scene::CollectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
    // A parent comes before its children, so the hooks run over this list reach parents first.
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children())
        CollectSubtree(child->Object(), out);
}

std::vector<Ref<Component>> Scene::ComponentsOf(const std::vector<SceneObject*>& objects) {
    // References, because the hooks run over them may remove components or destroy objects.
    std::vector<Ref<Component>> components;
    for (SceneObject* o : objects) {
        for (auto& c : o->components_)
            components.emplace_back(c.get());
    }
    return components;
}

void Scene::RefreshSubtrees(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> subtree;
    for (SceneObject* root : roots)
        CollectSubtree(*root, subtree);
    std::vector<Ref<Component>> components = ComponentsOf(subtree);
    for (auto& ref : components) {
        Component* c = ref.Get();
        // Components on inactive objects stay uncreated until a later refresh finds them active.
        if (c && !c->created_ && c->Object().ActiveInHierarchy()) {
            c->created_ = true;
            c->OnCreate();
        }
    }
    // Enabling waits for a second loop so that each OnCreate in these subtrees has run before the
    // first OnEnable that this loop triggers.
    for (auto& ref : components) {
        if (Component* c = ref.Get())
            UpdateLive(*c);
    }
}

}  // namespace crumple::platform
