// The coroutine library types the waiting routines use: <coroutine> where the standard
// library has it, else its earlier <experimental/coroutine> (the browser compiler's library).
#pragma once

// pf::coro::coroutine_handle and pf::coro::suspend_always, whichever library gives them.
#if __has_include(<coroutine>)
#include <coroutine>
namespace pf::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace pf::coro
#else
#include <experimental/coroutine>
namespace pf::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace pf::coro
#endif
