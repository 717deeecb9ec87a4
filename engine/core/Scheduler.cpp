/*
 * Runs coroutines, named method calls and one-shot timers from per-frame passes. A routine goes
 * from Launch to Resume, which runs it to its next co_await; BeginWait then records the wait, and
 * a later pass resumes it once the wait is over, until Finish or Kill ends it. The three kinds
 * share one scheme: an ended entry is marked dead and its list is compacted only when the pass is
 * over, so callbacks may start or cancel entries while a list is being walked.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr double kEpsilon = 1e-9;  // sums of frame steps land a hair short of round values
}

// Not rethrowing lets the coroutine reach its final suspend, so Resume sees a normal end: Finish
// frees the frame, and a waiting parent goes on as if the child had completed.
void Routine::promise_type::unhandled_exception() {
    Log::Error("A routine threw an exception; it is stopped");
    finished = true;
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
    for (auto* list : {&routines_, &newRoutines_})
        for (auto& e : *list)
            if (!e->dead && e->handle) {
                // Handles do not own their frames; destroying the frame by hand is what unwinds
                // the routine's locals.
                e->dead = true;
                e->handle.destroy();
            }
    routines_.clear();
    newRoutines_.clear();
    invokes_.clear();
    timers_.clear();
}

// ---- routines ----

RoutineHandle Scheduler::Start(Component* host, Routine routine) {
    auto h = routine.Release();
    if (!h || !host) return {};
    return Launch(host, h, 0);
}

RoutineHandle Scheduler::Launch(Component* host, std::coroutine_handle<Routine::promise_type> h,
                                std::uint64_t parentId) {
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->host = Ref<Component>(host);
    entry->handle = h;
    entry->parentId = parentId;
    // The entry is on the heap, so this pointer stays good when Resume starts further routines and
    // the vectors grow. During a pass it goes to newRoutines_, so the list being walked keeps its
    // size.
    RoutineEntry* raw = entry.get();
    host->routineCount_++;
    (passDepth_ > 0 ? newRoutines_ : routines_).push_back(std::move(entry));
    const RoutineHandle handle{raw->id};
    Resume(*raw);  // runs at once up to its first wait
    return handle;
}

void Scheduler::Resume(RoutineEntry& e) {
    // A running frame must not be destroyed, so while this is set Kill only marks the entry.
    e.running = true;
    // Sends routines started from inside this one to newRoutines_ and holds off compaction, even
    // when no pass is under way.
    ++passDepth_;
    e.handle.resume();
    --passDepth_;
    e.running = false;
    // Tested before finished: Kill has already lowered the host's routineCount_, and Finish would
    // lower it again.
    if (e.dead) {  // stopped from inside itself
        e.handle.destroy();
        e.handle = nullptr;
        return;
    }
    if (e.handle.promise().finished) {
        Finish(e);
        return;
    }
    BeginWait(e);
}

void Scheduler::BeginWait(RoutineEntry& e) {
    WaitState& w = e.handle.promise().wait;
    e.startFrame = Time::frameCount();
    // An EndOfFrame wait begun in pass 7 gets serial 7, so the end-of-frame pass 8 can resume it
    // in the same frame. WaitForSeconds(0) begun in frame 10 is also held by startFrame and
    // resumes in frame 11 at the earliest.
    e.waitSerial = serial_;
    switch (w.kind) {
        case WaitKind::Seconds: e.until = Time::time() + w.seconds; break;
        case WaitKind::Realtime: e.until = Time::realtimeSinceStartup() + w.seconds; break;
        case WaitKind::Child: {
            auto child = std::coroutine_handle<Routine::promise_type>::from_address(w.child.address());
            // Cleared so that the child's frame has one owner, the entry that Launch makes.
            w.child = nullptr;
            Component* host = e.host.Get();
            if (!host) {
                // No entry owns the child yet, so it is freed here. The parent is killed by Ready
                // in a later pass, its host being gone.
                child.destroy();
                return;
            }
            const std::uint64_t parentId = e.id;
            Launch(host, child, parentId);  // may finish at once and wake the parent
            break;
        }
        default: break;
    }
}

// Tests whether a wait is over, and kills the routine when its host is gone, being destroyed or
// inactive, whatever it waits for.
bool Scheduler::Ready(RoutineEntry& e) {
    Component* c = e.host.Get();
    if (!c || c->IsDestroying() || !c->gameObject() || !c->gameObject()->activeInHierarchy()) {
        Kill(e);
        return false;
    }
    const WaitState& w = e.handle.promise().wait;
    const bool nextFrame = Time::frameCount() > e.startFrame;
    switch (w.kind) {
        // Finish sets None to wake a parent; a Child wait never becomes ready by itself.
        case WaitKind::None: return true;
        case WaitKind::Seconds: return nextFrame && Time::time() + kEpsilon >= e.until;
        case WaitKind::Realtime: return nextFrame && Time::realtimeSinceStartup() + kEpsilon >= e.until;
        case WaitKind::NextFrame: return nextFrame;
        case WaitKind::EndOfFrame: return false;
        // Predicates are first called in the frame after the wait began. With an empty one, Until
        // never becomes ready, while While ends in that next frame.
        case WaitKind::Until: return nextFrame && w.predicate && w.predicate();
        case WaitKind::While: return nextFrame && !(w.predicate && w.predicate());
        case WaitKind::Async: return w.async && w.async->isDone();
        case WaitKind::Child: return false;
    }
    return false;
}

void Scheduler::Kill(RoutineEntry& e) {
    if (e.dead) return;
    // Set before the count is lowered and tested on entry, so repeated kills lower routineCount_
    // only once. The entry itself stays until compaction.
    e.dead = true;
    if (Component* c = e.host.Get()) c->routineCount_--;
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = nullptr;
    }
}

void Scheduler::Finish(RoutineEntry& e) {
    e.dead = true;
    if (Component* c = e.host.Get()) c->routineCount_--;
    e.handle.destroy();
    e.handle = nullptr;
    // Ids start at 1, so 0 means no parent.
    if (e.parentId)
        if (RoutineEntry* parent = FindRoutine(e.parentId); parent && !parent->dead)
            parent->handle.promise().wait.kind = WaitKind::None;  // resumes at the next pass
}

Scheduler::RoutineEntry* Scheduler::FindRoutine(std::uint64_t id) {
    for (auto* list : {&routines_, &newRoutines_})
        for (auto& e : *list)
            if (e->id == id) return e.get();
    return nullptr;
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    if (RoutineEntry* e = FindRoutine(handle.id)) Kill(*e);
}

void Scheduler::StopAll(const Component* host) {
    if (!host) return;
    const ObjectId id = host->id();
    for (auto* list : {&routines_, &newRoutines_})
        for (auto& e : *list)
            if (!e->dead && e->host.id() == id) Kill(*e);
}

size_t Scheduler::routineCount() const {
    size_t n = 0;
    for (auto* list : {&routines_, &newRoutines_})
        for (auto& e : *list) n += !e->dead;
    return n;
}

void Scheduler::RunRoutines() {
    MergeAndCompact();
    const std::uint64_t pass = ++serial_;
    ++passDepth_;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.dead || e.waitSerial >= pass) continue;
        if (Ready(e)) Resume(e);
    }
    --passDepth_;
    MergeAndCompact();
}

void Scheduler::RunEndOfFrameRoutines() {
    const std::uint64_t pass = ++serial_;
    ++passDepth_;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.dead || e.waitSerial >= pass || e.handle.promise().wait.kind != WaitKind::EndOfFrame) continue;
        Component* c = e.host.Get();
        if (!c || c->IsDestroying() || !c->gameObject()->activeInHierarchy()) {
            Kill(e);
            continue;
        }
        Resume(e);
    }
    --passDepth_;
    MergeAndCompact();
}

void Scheduler::MergeAndCompact() {
    // An outer loop may still hold indices and references into routines_, so merging waits until
    // the outermost pass has ended.
    if (passDepth_ > 0) return;
    for (auto& e : newRoutines_) routines_.push_back(std::move(e));
    newRoutines_.clear();
    std::erase_if(routines_, [](const auto& e) { return e->dead; });
}

// ---- invocations by name ----

void Scheduler::Invoke(Component* c, const std::string& name, double delay, double period) {
    if (!c) return;
    if (!c->HasInvokable(name)) {
        Log::Error("Invoke: \"" + name + "\" is not an invokable method of \"" +
                   (c->gameObject() ? c->gameObject()->name() : std::string()) + "\"");
        return;
    }
    invokes_.push_back({Ref<Component>(c), name, Time::time() + std::max(0.0, delay), period});
}

void Scheduler::CancelInvoke(const Component* c, const std::string* name) {
    if (!c) return;
    // A null name matches every invocation of the component. Entries are only marked, since
    // RunInvokes may be walking the list.
    for (auto& e : invokes_)
        if (!e.dead && e.target.id() == c->id() && (!name || e.name == *name)) e.dead = true;
}

bool Scheduler::IsInvoking(const Component* c, const std::string* name) const {
    if (!c) return false;
    for (auto& e : invokes_)
        if (!e.dead && e.target.id() == c->id() && (!name || e.name == *name)) return true;
    return false;
}

void Scheduler::RunInvokes() {
    const size_t count = invokes_.size();  // invocations added now start next frame
    const double now = Time::time() + kEpsilon;
    for (size_t i = 0; i < count; ++i) {
        // Catches up on missed periods: with next at 1.0, a period of 0.1 and the time at 1.25, it
        // calls for 1.0, 1.1 and 1.2 and leaves next at 1.3. After 64 calls the rest waits for the
        // next frame, so a tiny period cannot hold up the frame without end.
        for (int guard = 0; guard < 64; ++guard) {
            // Fetched anew each round, since the call below may have reallocated invokes_.
            InvokeEntry& e = invokes_[i];
            if (e.dead) break;
            Component* c = e.target.Get();
            if (!c || c->IsDestroying()) {
                e.dead = true;
                break;
            }
            if (now < e.next) break;
            const std::string name = e.name;
            // The schedule changes before the call, so a CancelInvoke made inside it has the last
            // word.
            if (e.period < 0) e.dead = true;
            else e.next = e.period > 0 ? e.next + e.period : now;  // a zero period runs once a frame
            const bool repeating = e.period > 0;
            c->CallInvokable(name);  // may add entries: e is not used after this
            if (!repeating) break;
        }
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

// ---- one-shot timers ----

TimerHandle Scheduler::AddTimer(double delay, std::function<void()> onComplete, bool realtime, GameObject* owner) {
    TimerEntry t;
    t.id = nextTimerId_++;
    t.due = (realtime ? Time::realtimeSinceStartup() : Time::time()) + std::max(0.0, delay);
    t.realtime = realtime;
    // Tells a timer that never had an owner from one whose owner is gone; only the second is
    // dropped.
    t.hasOwner = owner != nullptr;
    t.owner = Ref<GameObject>(owner);
    t.fn = std::move(onComplete);
    timers_.push_back(std::move(t));
    return {timers_.back().id};
}

void Scheduler::CancelTimer(TimerHandle handle) {
    for (auto& t : timers_)
        if (t.id == handle.id) t.dead = true;
}

bool Scheduler::IsTimerPending(TimerHandle handle) const {
    // A timer whose owner is gone counts as not pending even before RunTimers removes it.
    for (auto& t : timers_)
        if (t.id == handle.id) return !t.dead && (!t.hasOwner || t.owner);
    return false;
}

void Scheduler::RunTimers() {
    // Due timers run in the order they were added, not by due time, and those added by a callback
    // wait for the next call.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        TimerEntry& t = timers_[i];
        if (t.dead) continue;
        if (t.hasOwner && (!t.owner || t.owner->IsDestroying())) {
            t.dead = true;
            continue;
        }
        const double now = (t.realtime ? Time::realtimeSinceStartup() : Time::time()) + kEpsilon;
        if (now < t.due) continue;
        // Marked and emptied before the call: inside its own callback the timer is no longer
        // pending, and the local fn survives timers_ being reallocated.
        t.dead = true;
        auto fn = std::move(t.fn);
        if (fn) fn();  // may add timers: t is not used after this
    }
    std::erase_if(timers_, [](const TimerEntry& t) { return t.dead; });
}

}  // namespace engine
