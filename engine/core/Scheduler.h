#pragma once
// Routines, invocations by name and one-shot timers. Entries are keyed by
// generation-checked handles, never raw addresses: a new object at a reused
// address inherits nothing. Entries added during a pass run from the next one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;

struct TimerHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TimerHandle&) const = default;
};

class Scheduler {
public:
    ~Scheduler();

    // Routines.
    RoutineHandle Start(Component* host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* host);
    void RunRoutines();            // step 5
    void RunEndOfFrameRoutines();  // step 11
    size_t routineCount() const;

    // Invocations by name (component's registered methods).
    void Invoke(Component* c, const std::string& name, double delay, double period);
    void CancelInvoke(const Component* c, const std::string* name);
    bool IsInvoking(const Component* c, const std::string* name) const;
    void RunInvokes();  // step 6

    // One-shot timers.
    TimerHandle AddTimer(double delay, std::function<void()> onComplete, bool realtime = false,
                         GameObject* owner = nullptr);
    void CancelTimer(TimerHandle handle);
    bool IsTimerPending(TimerHandle handle) const;
    void RunTimers();  // step 7

    void Clear();

private:
    struct RoutineEntry {
        std::uint64_t id;
        Ref<Component> host;
        std::coroutine_handle<Routine::promise_type> handle;
        std::int64_t startFrame = 0;   // frame the current wait began
        std::uint64_t waitSerial = 0;  // pass during which the current wait began
        double until = 0;              // for timed waits
        std::uint64_t parentId = 0;
        bool running = false;
        bool dead = false;
    };
    RoutineHandle Launch(Component* host, std::coroutine_handle<Routine::promise_type> h, std::uint64_t parentId);
    void Resume(RoutineEntry& e);
    void BeginWait(RoutineEntry& e);
    bool Ready(RoutineEntry& e);
    void Kill(RoutineEntry& e);
    void Finish(RoutineEntry& e);
    RoutineEntry* FindRoutine(std::uint64_t id);
    void MergeAndCompact();

    struct InvokeEntry {
        Ref<Component> target;
        std::string name;
        double next;
        double period;  // < 0 for one shot
        bool dead = false;
    };
    struct TimerEntry {
        std::uint64_t id;
        double due;
        bool realtime;
        bool hasOwner;
        Ref<GameObject> owner;
        std::function<void()> fn;
        bool dead = false;
    };

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> newRoutines_;  // started during a pass
    std::vector<InvokeEntry> invokes_;
    std::vector<TimerEntry> timers_;
    std::uint64_t nextRoutineId_ = 1;
    std::uint64_t nextTimerId_ = 1;
    std::uint64_t serial_ = 0;  // pass counter: waits begun in a pass are not ready in it
    int passDepth_ = 0;
};

}  // namespace engine
