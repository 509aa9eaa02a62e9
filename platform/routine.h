// Waiting routines: game steps written as C++20 coroutines that pause on a wait and resume
// once per frame when it is over; a wait lasts at least until the next frame, even
// WaitSeconds(0). Seconds count scaled game time, so they stand still while the time scale is 0.
#pragma once

#include <functional>
#include <memory>

#include "platform/coroutine.h"

namespace pf {

class Behaviour;

// What a paused routine waits for; the engine checks it once per frame.
struct Wait {
    enum class Kind { Frames, Seconds, RealSeconds, Until };
    Kind kind = Kind::Frames;
    int frames = 1;               // Frames: frames still to pass
    float seconds = 0;            // Seconds / RealSeconds: time still to pass
    std::function<bool()> until;  // Until: resumes the first frame this is true
};

struct RoutineState;

// The return type of a routine function: `Routine Fade() { co_await WaitSeconds(1); }`.
class Routine {
  public:
    // The compiler's side: a routine starts paused (the engine runs it), keeps the wait it
    // paused on, and lets an exception out of the step that resumed it.
    struct promise_type {
        Wait wait;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : handle_(h) {}  // owns the frame
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {  // a routine never handed to StartCoroutine is freed unrun
        if (handle_) handle_.destroy();
    }
    Handle release() {  // the frame, now owned by the caller (the engine); null afterwards
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_;
};

// Kept by whoever started a routine, also in statics: safe to test and to stop after the
// routine ended, its owner died or its scene was unloaded.
class RoutineHandle {
  public:
    RoutineHandle() = default;  // refers to no routine: never running
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}  // engine
    bool running() const;  // started, not finished, not stopped, owner alive
    void stop();           // ends the routine now; no-op when it already ended
    explicit operator bool() const { return running(); }  // same as running()

  private:
    std::shared_ptr<RoutineState> state_;
};

namespace detail {
// What co_await on a wait does: always pauses, hands the wait to the engine, resumes with nothing.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await NextFrame(): resume in the next frame.
inline detail::WaitAwaiter NextFrame() { return {Wait{Wait::Kind::Frames, 1, 0, {}}}; }
// co_await WaitFrames(n): resume after n frames (at least one, also for n <= 0).
inline detail::WaitAwaiter WaitFrames(int n) { return {Wait{Wait::Kind::Frames, n, 0, {}}}; }
// co_await WaitSeconds(s): resume after s seconds of scaled game time. NaN seconds are an error
// (logged) and wait as 0 does; so for WaitRealSeconds.
inline detail::WaitAwaiter WaitSeconds(float s) { return {Wait{Wait::Kind::Seconds, 0, s, {}}}; }
// co_await WaitRealSeconds(s): resume after s seconds of unscaled time (runs during a pause).
inline detail::WaitAwaiter WaitRealSeconds(float s) {
    return {Wait{Wait::Kind::RealSeconds, 0, s, {}}};
}
// co_await WaitUntil(pred): resume in the first frame pred() is true (checked once a frame,
// from the next frame on); an empty pred resumes in the next frame.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {Wait{Wait::Kind::Until, 0, 0, std::move(pred)}};
}
// co_await WaitRoutine(h): resume once another routine has ended.
inline detail::WaitAwaiter WaitRoutine(RoutineHandle h) {
    return {Wait{Wait::Kind::Until, 0, 0, [h] { return !h.running(); }}};
}

}  // namespace pf
