/*
 * Runs the frame in a fixed order and manages the deferred work around it: pending Starts, the
 * Update and LateUpdate lists, and destruction. Components enter the lists through Track, and Step
 * walks them while they are started, enabled and active. MarkForDestroy only flags and queues;
 * FlushDestroyed later runs the teardown hooks and deletes. Queued entries carry an id or a Ref,
 * so whatever died in the meantime is skipped.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() {
    if (g_current) Log::Error("A second engine was created; the newest one is current");
    g_current = this;
    // Time state is static and outlives an engine, so each new engine starts it from zero.
    Time::s_ = {};
}

Engine::~Engine() {
    // Objects go first, while the scheduler and systems still exist, because teardown hooks and
    // TearDownComponent use them through the current engine. The current pointer is cleared last,
    // and only if no newer engine has taken it over.
    scenes_.DestroyAll();
    FlushDestroyed();
    scheduler_.Clear();
    systems_.clear();
    if (g_current == this) g_current = nullptr;
}

// Requires an existing engine. Code that may run without one uses TryCurrent.
Engine& Engine::Current() { return *g_current; }
Engine* Engine::TryCurrent() { return g_current; }

void Engine::AddSystem(std::unique_ptr<System> system) { systems_.push_back(std::move(system)); }

void Engine::RunStage(FrameStage stage) {
    // The index and the re-read size allow a system to add another from inside OnStage; the
    // newcomer still gets this stage.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnStage(stage);
}

void Engine::Track(Component* c) {
    ++liveComponents_;
    // During a hook pass new entries go to fresh, since growing live would invalidate the
    // reference RunHook holds. Step merges them at the end of the frame.
    if (c->hasUpdate_) (iterating_ ? updates_.fresh : updates_.live).push_back({c, c->id()});
    if (c->hasLateUpdate_) (iterating_ ? lateUpdates_.fresh : lateUpdates_.live).push_back({c, c->id()});
}

template <void (Component::*Hook)()>
void Engine::RunHook(HookList& list) {
    iterating_ = true;
    // By index: a hook may add components (they wait in list.fresh).
    constexpr size_t kAhead = 8;  // components are spread over the heap: ask for them early
    for (size_t i = 0; i < list.live.size(); ++i) {
        // Only a hint to the processor, so a stale pointer here does no harm.
        if (i + kAhead < list.live.size()) __builtin_prefetch(list.live[i + kAhead].component);
        const Tracked& tr = list.live[i];
        // The id must be checked before the pointer is followed: deleted components stay in the
        // list until the next compaction.
        if (!Object::IsAlive(tr.id)) continue;
        Component* c = tr.component;
        // objectActive_ is the owner's state copied into the component, which saves a visit to the
        // game object.
        if (c->started_ && c->enabled_ && !c->destroying_ && c->objectActive_) (c->*Hook)();
    }
    iterating_ = false;
}

void Engine::Step(double realDelta) {
    inFrame_ = true;
    Time::State& t = Time::s_;

    // 1. input events, network completions
    RunStage(FrameStage::Input);
    RunStage(FrameStage::Network);

    // 2. time
    const double clamped = std::clamp(realDelta, 0.0, Time::kMaxDelta);
    t.frame++;
    // Real time takes the whole delta, while game time takes at most kMaxDelta, so a long stall
    // does not make the game jump. Negative deltas count as zero.
    t.realtime += std::max(0.0, realDelta);
    t.unscaledDelta = clamped;
    t.unscaledTime += clamped;
    t.delta = clamped * t.timeScale;
    t.time += t.delta;

    // 3. pending Starts (those whose object is active and component enabled)
    {
        std::vector<Ref<Component>> pending;
        // Swapped out first, so components queued from inside a Start wait for the next frame and
        // do not disturb this loop.
        pending.swap(pendingStart_);
        for (auto& ref : pending) {
            Component* c = ref.Get();
            if (!c || c->started_ || c->IsDestroying()) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again by its next OnEnable
            // Set before the call, so a component toggled inside its own Start is not queued
            // again.
            c->started_ = true;
            c->Start();
        }
    }

    // 4. Update, in creation order; components created now join after the pass
    RunHook<&Component::Update>(updates_);

    // 5-7. routines, invocations by name, one-shot timers
    scheduler_.RunRoutines();
    scheduler_.RunInvokes();
    scheduler_.RunTimers();

    // 8. tweens
    RunStage(FrameStage::Tweens);

    // 9. LateUpdate, then trigger areas and visibility
    RunHook<&Component::LateUpdate>(lateUpdates_);
    RunStage(FrameStage::AfterLateUpdate);

    // 10. rendering
    if (renderEnabled_) RunStage(FrameStage::Render);

    // 11. end-of-frame routines
    scheduler_.RunEndOfFrameRoutines();

    // 12. deferred destruction, then scene loads
    FlushDestroyed();
    scenes_.Tick(true);
    // Collects what was marked while the scenes ticked, before the AfterDestroy stage runs.
    FlushDestroyed();
    RunStage(FrameStage::AfterDestroy);

    // Compacting scans both lists, so it waits for more than 64 dead components or more than a
    // quarter of the Update list: with 30 entries, 8 dead trigger it and 7 do not.
    const bool compact = deadSinceCompact_ > 64 || deadSinceCompact_ * 4 > updates_.live.size();
    for (HookList* list : {&updates_, &lateUpdates_}) {
        for (auto& tr : list->fresh) list->live.push_back(tr);
        list->fresh.clear();
        if (compact) std::erase_if(list->live, [](const Tracked& tr) { return !Object::IsAlive(tr.id); });
    }
    if (compact) deadSinceCompact_ = 0;
    inFrame_ = false;
}

void Engine::MarkForDestroy(GameObject* obj) {
    // Flag the whole subtree now, so lookups skip it; delete at frame end.
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroying_ = true;
        for (auto& c : g->components_) c->destroying_ = true;
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    // Only the top object is queued, as its descendants are deleted with it.
    destroyQueue_.emplace_back(obj);
}

void Engine::MarkForDestroy(Component* c) {
    c->destroying_ = true;
    destroyComponentQueue_.emplace_back(c);
}

// OnDisable runs only if OnEnable did, and OnDestroy only after Awake. The scheduler is cleared
// after the hooks, so routines or invocations they start are removed too.
void Engine::TearDownComponent(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    if (Engine* e = TryCurrent()) {
        e->scheduler_.StopAll(c);
        e->scheduler_.CancelInvoke(c, nullptr);
        e->deadSinceCompact_++;
        // The guard keeps the unsigned count from wrapping when the component was tracked by an
        // earlier engine.
        if (e->liveComponents_ > 0) e->liveComponents_--;
    }
}

void Engine::DestroyTree(std::unique_ptr<GameObject> obj) {
    if (!obj) return;
    // Hooks of the whole subtree run before anything is deleted.
    std::vector<GameObject*> order{obj.get()};
    // Breadth first, so parents come before their children. The list grows during the loop, hence
    // the index.
    for (size_t i = 0; i < order.size(); ++i)
        for (auto& ch : order[i]->children_) order.push_back(ch.get());
    for (GameObject* g : order) {
        g->destroying_ = true;
        for (auto& c : g->components_) c->destroying_ = true;
    }
    for (GameObject* g : order)
        for (size_t i = 0; i < g->components_.size(); ++i) TearDownComponent(g->components_[i].get());
    obj.reset();
}

void Engine::FlushDestroyed() {
    // Teardown hooks may destroy more objects, which the next round handles. Eight rounds bound
    // the work; anything left stays queued for a later flush.
    for (int round = 0; round < 8 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++round) {
        // Moved to a local list, because hooks may push into the member queue during the loop.
        auto components = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c || !c->gameObject_) continue;
            GameObject* g = c->gameObject_;
            TearDownComponent(c);
            // This erase deletes the component, so it must follow the teardown.
            std::erase_if(g->components_, [c](auto& p) { return p.get() == c; });
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects) {
            GameObject* g = ref.Get();
            if (!g) continue;  // went with an ancestor
            DestroyTree(g->DetachFromParent());
        }
    }
}

}  // namespace engine
