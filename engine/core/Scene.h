#pragma once
// Scenes are built by named builder functions registered with the SceneManager.
// Loading is synchronous (takes effect at the end of the current frame, or at
// once outside a frame) or asynchronous: the operation's progress climbs to 0.9
// and holds there while activation is not allowed, then the scene is built,
// progress reaches 1 and the completion event fires. Objects marked
// DontDestroyOnLoad survive every load.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
};

// co_await an operation from a routine: resumes once it is done.
inline detail::BasicAwaiter operator co_await(const std::shared_ptr<AsyncOperation>& op) {
    WaitState w;
    w.kind = WaitKind::Async;
    w.async = op;
    return {std::move(w)};
}

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Builders are process-wide: register once, load in any engine.
    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    Scene& activeScene() { return *active_; }
    Scene& dontDestroyScene() { return *persistent_; }
    Event<Scene&> sceneLoaded;

    SceneManager();
    ~SceneManager();

private:
    friend class Engine;
    void SwitchTo(const std::string& name);
    void Tick(bool inFrame);  // advances async loads; applies a pending load
    void DestroyAll();

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncOperation>> loads_;
};

}  // namespace engine
