/*
 * Keeps one active and one persistent scene, and replaces the active one by running a registered
 * builder. Both kinds of load end in SwitchTo: LoadScene calls it directly or leaves a name for
 * Tick, while LoadSceneAsync queues an operation that Tick advances. SwitchTo leaves the
 * persistent scene alone, which is how its objects outlive a load.
 */
#include "engine/core/Scene.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::map<std::string, SceneManager::Builder>& Builders() {
    // A function-local static is built on first use, so Register also works from the static
    // initialisers of other files.
    static std::map<std::string, SceneManager::Builder> builders;
    return builders;
}
constexpr float kAsyncStep = 0.3f;  // progress per frame while a load "streams in"
}  // namespace

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("Untitled")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return Builders().count(name) != 0; }

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("LoadScene: no scene named \"" + name + "\"");
        return;
    }
    Engine* engine = Engine::TryCurrent();
    // Only one name is kept, so a later call in the same frame replaces an earlier one.
    if (engine && engine->inFrame()) pendingLoad_ = name;  // applied at the end of this frame
    else SwitchTo(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    if (!IsRegistered(name)) {
        Log::Error("LoadSceneAsync: no scene named \"" + name + "\"");
        // Done from the start with progress 0 and never queued: a routine awaiting it goes on, but
        // completed does not fire.
        op->done_ = true;
        return op;
    }
    loads_.push_back(op);
    return op;
}

void SceneManager::SwitchTo(const std::string& name) {
    auto it = Builders().find(name);
    if (it == Builders().end()) return;
    // Tear down the old scene: hooks first, then the objects.
    auto roots = std::move(active_->roots_);
    active_->roots_.clear();
    for (auto& r : roots) Engine::DestroyTree(std::move(r));
    active_ = std::make_unique<Scene>(name);
    Builder builder = it->second;  // the builder may register more scenes
    builder(*active_);
    sceneLoaded.Invoke(*active_);
}

void SceneManager::Tick(bool /*inFrame*/) {
    // Async loads: climb to 0.9, hold while activation is not allowed, then build.
    for (size_t i = 0; i < loads_.size(); ++i) {
        // The index and the shared_ptr copy stay valid if a builder calls LoadSceneAsync and
        // loads_ reallocates.
        auto op = loads_[i];
        if (op->done_) continue;
        if (op->progress_ < 0.9f) {
            // Three ticks give 0.3, 0.6 and 0.9; the fourth can build the scene.
            op->progress_ = std::min(0.9f, op->progress_ + kAsyncStep);
            continue;
        }
        if (!op->allowSceneActivation) continue;
        SwitchTo(op->sceneName_);
        op->progress_ = 1.0f;
        op->done_ = true;
        op->completed.Invoke(*op);
    }
    std::erase_if(loads_, [](auto& op) { return op->done_; });
    if (!pendingLoad_.empty()) {
        // Taken out first, so a name that the builder sets through LoadScene is kept for the next
        // Tick.
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        SwitchTo(name);
    }
}

void SceneManager::DestroyAll() {
    for (Scene* s : {active_.get(), persistent_.get()}) {
        auto roots = std::move(s->roots_);
        s->roots_.clear();
        for (auto& r : roots) Engine::DestroyTree(std::move(r));
    }
}

}  // namespace engine
