#pragma once
// Routines: C++20 coroutines started on a component. A routine runs at once up
// to its first co_await, then resumes when its wait is over:
//   co_await WaitForSeconds(2);          // game time (frozen at time scale 0)
//   co_await WaitForSecondsRealtime(1);  // real time
//   co_await NextFrame{};   co_await EndOfFrame{};
//   co_await WaitUntil([&]{ return ready; });  co_await WaitWhile(...);
//   co_await *asyncOperation;            // an AsyncOperation (scene load)
//   co_await OtherRoutine();             // a nested routine, same host
// A wait of zero or less resumes on the next frame. With GCC 12, build a wait
// whose lambda captures an owning object (a shared_ptr) as a named local first
// (`auto w = WaitUntil(...); co_await std::move(w);`): a temporary made inside
// the co_await expression can be destroyed too early. A routine dies with its host
// object (destroyed or deactivated); its coroutine frame is then destroyed, so
// its locals unwind.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class AsyncOperation;
class Routine;

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, While, Async, Child };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> async;
    AsyncOperation* asyncRaw = nullptr;
    std::coroutine_handle<> child;  // a nested routine's frame; the scheduler takes it over
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        bool finished = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    explicit operator bool() const { return bool(handle_); }

    // Awaiting a routine runs it nested: the awaiting routine resumes when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> parent) {
            parent.promise().wait = {};
            parent.promise().wait.kind = WaitKind::Child;
            parent.promise().wait.child = child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    Handle handle_;
};

namespace detail {
struct BasicAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::BasicAwaiter WaitForSeconds(double s) {
    WaitState w;
    w.kind = WaitKind::Seconds;
    w.seconds = s;
    return {std::move(w)};
}
inline detail::BasicAwaiter WaitForSecondsRealtime(double s) {
    WaitState w;
    w.kind = WaitKind::Realtime;
    w.seconds = s;
    return {std::move(w)};
}
struct NextFrame : detail::BasicAwaiter {
    NextFrame() { state.kind = WaitKind::NextFrame; }
};
struct EndOfFrame : detail::BasicAwaiter {
    EndOfFrame() { state.kind = WaitKind::EndOfFrame; }
};
inline detail::BasicAwaiter WaitUntil(std::function<bool()> pred) {
    WaitState w;
    w.kind = WaitKind::Until;
    w.predicate = std::move(pred);
    return {std::move(w)};
}
inline detail::BasicAwaiter WaitWhile(std::function<bool()> pred) {
    WaitState w;
    w.kind = WaitKind::While;
    w.predicate = std::move(pred);
    return {std::move(w)};
}

// Handle of a started routine, for StopRoutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
