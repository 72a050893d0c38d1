#pragma once

// The coroutine library types, from <coroutine> where the standard library has it, and from
// <experimental/coroutine> on libc++ 13 (the browser build's), whose compiler looks for them
// there.
#if __has_include(<coroutine>)
#include <coroutine>
namespace crumple::platform::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace crumple::platform::coro
#else
#include <experimental/coroutine>
namespace crumple::platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace crumple::platform::coro
#endif
