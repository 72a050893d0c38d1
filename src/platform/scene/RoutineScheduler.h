#pragma once

#include <cstdint>
#include <map>
#include <memory>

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
    template <class Due>
    void ResumeWhere(Due due);
    /// Resumes one routine; drops it when it finished or was stopped meanwhile.
    void Resume(std::uint64_t id);
    void Suspended(Entry& entry);
    void Drop(std::map<std::uint64_t, Entry>::iterator it);

    const GameTime& time_;
    std::map<std::uint64_t, Entry> routines_;
    std::uint64_t nextId_ = 1;
};

}  // namespace crumple::platform
