#pragma once
// The engine: objects, scenes, time and the frame. One engine exists at a time
// (Engine::Current()); a test builds a fresh one per test. Frame order is fixed
// (see System.h for the stage points):
//  1. input events, network completions   2. time advances
//  3. pending Starts   4. Update   5. routines due   6. invocations by name
//  7. one-shot timers  8. tweens   9. LateUpdate (then trigger areas, visibility)
// 10. rendering (skipped headless unless a frame is captured)
// 11. end-of-frame routines   12. deferred destruction, then a pending scene load
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/System.h"

namespace engine {

class Component;
class GameObject;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame with the given real time since the previous one.
    void Step(double realDelta);
    bool inFrame() const { return inFrame_; }
    // Whether this frame's Render stage runs (headless runs turn it on only for captures).
    void SetRenderEnabled(bool enabled) { renderEnabled_ = enabled; }
    bool renderEnabled() const { return renderEnabled_; }

    void AddSystem(std::unique_ptr<System> system);
    template <typename T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    SceneManager& scenes() { return scenes_; }
    Scheduler& scheduler() { return scheduler_; }

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Used by Destroy(): flags the subtree now, deletes it at the end of the frame.
    void MarkForDestroy(GameObject* obj);
    void MarkForDestroy(Component* c);

    size_t liveComponentCount() const { return liveComponents_; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    void Track(Component* c);
    void QueueStart(Component* c) { pendingStart_.emplace_back(c); }
    void FlushDestroyed();
    void RunStage(FrameStage stage);
    // Runs OnDisable/OnDestroy through a subtree and deletes it now.
    static void DestroyTree(std::unique_ptr<GameObject> obj);
    static void TearDownComponent(Component* c);

    SceneManager scenes_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<System>> systems_;
    struct Tracked {
        Component* component;
        ObjectId id;
    };
    // The components that have their own Update / LateUpdate, in creation
    // order; those created during a pass join after it.
    struct HookList {
        std::vector<Tracked> live;
        std::vector<Tracked> fresh;
    };
    template <void (Component::*Hook)()>
    void RunHook(HookList& list);
    HookList updates_, lateUpdates_;
    size_t liveComponents_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    bool inFrame_ = false;
    bool iterating_ = false;
    bool renderEnabled_ = true;
    bool quitRequested_ = false;
    size_t deadSinceCompact_ = 0;
};

}  // namespace engine
