#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace crumple::platform {

class Component;
class GameTime;

/// Runs the routines of one scene and resumes them at the frame loop's points.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const GameTime& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine up to its first wait; the handle is empty when it finished already.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;

    /// Resumes routines waiting on time or on the next frame whose wait is over.
    void ResumeTimed();
    /// Resumes routines waiting for the end of the frame.
    void ResumeEndOfFrame();
    std::size_t Count() const { return routines_.size(); }

private:
    struct Entry {
        Routine::Handle handle;
        const Component* owner;
        Ref<Component> ownerRef;
        double resumeAt = 0;
        std::int64_t suspendedInFrame = 0;
        bool running = false;
        bool stopped = false;
    };
    using Routines = std::map<std::uint64_t, Entry>;

    template <class Due>
    void ResumeWhere(Due due);
    /// Resumes one routine; drops it when it finished or was stopped meanwhile.
    void Resume(std::uint64_t id);
    void Suspended(Entry& entry);
    void Drop(Routines::iterator it);

    const GameTime& time_;
    Routines routines_;
    /// Nodes of finished routines, given to the next ones started: routines come and go every
    /// frame, and a node reused costs no allocation.
    std::vector<Routines::node_type> spareNodes_;
    /// The pass's list of due routines, kept between passes for the same reason.
    std::vector<std::uint64_t> ready_;
    std::uint64_t nextId_ = 1;
};

}  // namespace crumple::platform
