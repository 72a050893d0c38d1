#pragma once

#include <cstdint>
#include <exception>

#include "platform/core/Coroutine.h"

namespace crumple::platform {

/// What a suspended routine waits for.
enum class RoutineWait { None, Seconds, NextFrame, EndOfFrame };

/// A timed routine: a coroutine that a component starts with StartRoutine and that suspends with
/// `co_await WaitSeconds{s}`, `co_await NextFrame{}` or `co_await EndOfFrame{}`. It runs at once
/// up to its first wait. It belongs to the component that started it and stops when that
/// component is disabled, removed or destroyed.
class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double seconds = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    /// Gives up ownership of the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {

template <RoutineWait Kind>
struct RoutineAwaiter {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

/// Suspends for this many seconds of scaled game time; resumes in a later frame.
struct WaitSeconds : detail::RoutineAwaiter<RoutineWait::Seconds> {
    explicit WaitSeconds(double s) { seconds = s; }
};
/// Suspends until the next frame.
struct NextFrame : detail::RoutineAwaiter<RoutineWait::NextFrame> {};
/// Suspends until the end of the current frame, after rendering.
struct EndOfFrame : detail::RoutineAwaiter<RoutineWait::EndOfFrame> {};

/// Names a started routine, so that its owner can stop it. Stale handles are harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace crumple::platform
