#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace crumple::platform {

template <class Signature>
class Event;

/// A multicast event: handlers are added and removed by other components and called in the
/// order they were added. A handler added or removed while the event is raised takes effect
/// from the next raise. For handlers with a result, raising answers the last handler's result.
template <class R, class... Args>
class Event<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;
    /// Names an added handler, so that its owner can remove it again.
    using Id = std::uint64_t;

    Id Add(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    /// Unknown or already removed ids are ignored.
    void Remove(Id id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    bool HasHandlers() const { return !handlers_.empty(); }

    /// Calls every handler; with a result type, the answer of the last one (the default value
    /// without handlers).
    R operator()(Args... args) const {
        std::vector<Entry> current = handlers_;
        if constexpr (std::is_void_v<R>) {
            for (const Entry& e : current)
                e.handler(args...);
        } else {
            R result{};
            for (const Entry& e : current)
                result = e.handler(args...);
            return result;
        }
    }

private:
    struct Entry {
        Id id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Id lastId_ = 0;
};

}  // namespace crumple::platform
