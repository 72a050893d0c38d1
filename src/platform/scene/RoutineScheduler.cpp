/*
 * Runs coroutines for the components that own them, holding each in a map under an id that is not
 * reused. Start runs one up to its first wait; later the two resume passes collect the ids whose
 * wait is over and hand them to Resume, which runs the routine and then either records its new
 * wait or drops its entry. Drop frees the coroutine frame and keeps the emptied map node for a
 * later Start.
 */
#include "platform/scene/RoutineScheduler.h"

#include <vector>

#include "platform/core/GameTime.h"
#include "platform/scene/Component.h"

namespace crumple::platform {

RoutineScheduler::~RoutineScheduler() {
    for (auto& [id, entry] : routines_)
        entry.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // Ids start at 1, which leaves 0 for the empty handle, and a recycled node gets a fresh id, so
    // an old handle finds nothing.
    std::uint64_t id = nextId_++;
    Entry entry{routine.Release(), &owner, Ref<Component>(owner)};
    if (spareNodes_.empty()) {
        routines_.emplace(id, std::move(entry));
    } else {
        Routines::node_type node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        node.key() = id;
        node.mapped() = std::move(entry);
        routines_.insert(std::move(node));
    }
    Resume(id);
    if (!routines_.contains(id))
        return {};
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = routines_.find(handle.id);
    if (it == routines_.end())
        return;
    if (it->second.running) {
        // A routine cannot destroy its own frame while it runs; it is dropped when it suspends.
        it->second.stopped = true;
        return;
    }
    Drop(it);
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Stop may erase from the map, so the ids are gathered before the first call.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, entry] : routines_) {
        if (entry.owner == &owner)
            ids.push_back(id);
    }
    for (auto id : ids)
        Stop({id});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto it = routines_.find(handle.id);
    return it != routines_.end() && !it->second.stopped;
}

void RoutineScheduler::ResumeTimed() {
    std::int64_t frame = time_.FrameCount();
    double now = time_.Time();
    ResumeWhere([frame, now](const Entry& e) {
        auto wait = e.handle.promise().wait;
        // A WaitSeconds{0} made in frame 10 is already due by time, yet 10 >= 10 holds it back
        // until frame 11.
        if (e.suspendedInFrame >= frame)
            return false;
        if (wait == RoutineWait::NextFrame)
            return true;
        return wait == RoutineWait::Seconds && now >= e.resumeAt;
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWhere([](const Entry& e) { return e.handle.promise().wait == RoutineWait::EndOfFrame; });
}

template <class Due>
void RoutineScheduler::ResumeWhere(Due due) {
    // Routines started or re-suspended while this pass runs wait for the next pass.
    std::vector<std::uint64_t> ready;
    ready.swap(ready_);
    ready.clear();
    for (const auto& [id, entry] : routines_) {
        if (!entry.stopped && due(entry))
            ready.push_back(id);
    }
    for (auto id : ready) {
        // A routine resumed earlier in this pass may have stopped this one.
        if (routines_.contains(id))
            Resume(id);
    }
    ready.swap(ready_);
}

void RoutineScheduler::Resume(std::uint64_t id) {
    auto it = routines_.find(id);
    Entry& entry = it->second;
    if (!entry.ownerRef) {
        Drop(it);
        return;
    }
    entry.running = true;
    entry.handle.promise().wait = RoutineWait::None;
    entry.handle.resume();
    it = routines_.find(id);  // the routine may have started others; entries stay put in a map
    Entry& after = it->second;
    after.running = false;
    if (after.stopped || after.handle.done()) {
        // The error lives in the promise, which Drop destroys with the frame, so it is copied out
        // first; it is rethrown last so that the entry is gone before the caller sees it.
        std::exception_ptr error = after.handle.promise().error;
        Drop(it);
        if (error)
            std::rethrow_exception(error);
        return;
    }
    Suspended(after);
}

void RoutineScheduler::Suspended(Entry& entry) {
    entry.suspendedInFrame = time_.FrameCount();
    if (entry.handle.promise().wait == RoutineWait::Seconds) {
        entry.resumeAt = time_.Time() + entry.handle.promise().seconds;
    }
}

void RoutineScheduler::Drop(Routines::iterator it) {
    it->second.handle.destroy();
    Routines::node_type node = routines_.extract(it);
    node.mapped().ownerRef.Reset();  // no spare node keeps its owner's lifetime token
    spareNodes_.push_back(std::move(node));
}

}  // namespace crumple::platform
