/*
 * Keeps the tree of game objects and carries activity changes down through it. Each linked object
 * is owned by one list, either its parent's children or a scene's roots, and moving it hands the
 * unique_ptr over, so raw pointers to it stay valid. RefreshActive caches the combined state of an
 * object and its ancestors and calls the component hooks when that state flips. Creation,
 * reparenting and SetActive all end in it, while Destroy only marks through the engine or sets a
 * timer.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components; hooks have already run (see Engine::DestroyTree).
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
        // Done once the object is linked. It has no components yet, so this settles the flag and
        // no hook runs.
        raw->RefreshActive(parent->activeInHierarchy_);
    } else {
        Scene& scene = Engine::Current().scenes().activeScene();
        raw->scene_ = &scene;
        scene.roots_.push_back(std::move(obj));
        raw->RefreshActive(true);
    }
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->transform_ = &transform_;
    raw->objectActive_ = activeInHierarchy_;
    // Linked and tracked before Awake, so the hook can already reach its object, transform and
    // sibling components.
    components_.push_back(std::move(c));
    Engine::Current().Track(raw);
    // On an inactive object Awake waits until RefreshActive first activates it.
    if (!activeInHierarchy_) return;
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled or destroyed the component, switched the object off, or already
    // caused OnEnable, so every condition is read afresh.
    if (raw->enabled_ && activeInHierarchy_ && !raw->enabledCalled_ && !raw->IsDestroying()) {
        raw->enabledCalled_ = true;
        raw->OnEnable();
        if (!raw->started_) Engine::Current().QueueStart(raw);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root counts as having an active parent.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Descendants depend on this value alone, so an unchanged result ends the walk. A child
    // switched off by itself stays untouched when its parent toggles.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // All components get the new flag before the first hook runs, so no hook sees a sibling with
    // the old state.
    for (auto& c : components_) c->objectActive_ = now;
    Engine* engine = Engine::TryCurrent();
    if (now) {
        // Walks by index because a hook may add components and reallocate the vector. The loop
        // ends early if a hook deactivates the object again.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            if (c->IsDestroying()) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && activeInHierarchy_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->OnEnable();
                if (!c->started_ && engine) engine->QueueStart(c);
            }
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->enabledCalled_) {
                // Cleared before the hook, so a nested disable does not call OnDisable twice.
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            // Routines stop with their host's deactivation.
            if (c->routineCount_ > 0 && engine) engine->scheduler().StopAll(c);
        }
    }
    // Passes the member and not `now`, since a hook above may have changed it meanwhile.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

// Hands ownership to the caller, who must store the result or the object is deleted. parent_ and
// scene_ keep their old values, so the caller sets them too. Returns null when the object is in no
// list.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_) list = &parent_->children_;
    else if (scene_) list = &scene_->roots_;
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list->erase(it);
    return self;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would leave the subtree owning itself, out of reach of any scene.
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::Error("SetParent: cannot parent \"" + name() + "\" under itself or a descendant");
        return;
    }
    // World values and the scene are read before detaching, because they depend on the old parent
    // chain.
    const Vector3 worldPos = transform_.position();
    const float worldRot = transform_.rotationZ();
    const Vector3 worldScale = transform_.lossyScale();
    Scene* ownScene = scene();
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        // Only roots carry a scene pointer; scene() climbs to the root to find it.
        scene_ = nullptr;
        newParent->children_.push_back(std::move(self));
    } else {
        parent_ = nullptr;
        scene_ = ownScene ? ownScene : &Engine::Current().scenes().activeScene();
        scene_->roots_.push_back(std::move(self));
    }
    transform_.Changed();  // a new parent chain
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotationZ(worldRot);
        // Local scale is the world scale divided by the parent's: 6 under a parent of 2 gives 3.
        // Where the parent's scale is 0, the world value is used undivided.
        Vector3 ps = newParent ? newParent->transform_.lossyScale() : Vector3{1, 1, 1};
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

int GameObject::GetSiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return int(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    int cur = GetSiblingIndex();
    // A negative index means first and one past the end means last.
    index = std::clamp(index, 0, int(list->size()) - 1);
    if (cur == index) return;
    auto self = std::move((*list)[size_t(cur)]);
    list->erase(list->begin() + cur);
    // The index is the position in the finished list: moving A to 2 in A, B, C, D leaves B, C, D
    // after the erase and then gives B, C, A, D.
    list->insert(list->begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (list) SetSiblingIndex(int(list->size()) - 1);
}

// Follows one child name per path segment, inactive children included. The first match at each
// level is final: if two children share a name, the second is not tried when the rest of the path
// fails under the first.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    // `<=` allows a last empty segment, so "a/" looks under "a" for a child with an empty name.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name() == part && !ch->IsDestroying()) {
                next = ch.get();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

// Depth first: a child's whole subtree is searched before its next sibling. Inactive objects are
// found too, unlike in the scene-wide searches below.
GameObject* GameObject::FindDeep(const std::string& name) const {
    for (auto& ch : children_) {
        if (ch->name() == name && !ch->IsDestroying()) return ch.get();
        if (GameObject* g = ch->FindDeep(name)) return g;
    }
    return nullptr;
}

// An object is not its own child here, which is why SetParent tests for itself separately.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

namespace {
template <typename Fn>
GameObject* Search(GameObject* obj, const Fn& match) {
    // An inactive or dying object hides its whole subtree from the search.
    if (!obj->activeInHierarchy() || obj->IsDestroying()) return nullptr;
    if (match(obj)) return obj;
    for (int i = 0; i < obj->childCount(); ++i)
        if (GameObject* g = Search(obj->GetChild(i), match)) return g;
    return nullptr;
}
template <typename Fn>
void SearchAll(GameObject* obj, const Fn& match, std::vector<GameObject*>& out) {
    if (!obj->activeInHierarchy() || obj->IsDestroying()) return;
    // A match does not end the descent, so parents come before their matching descendants in the
    // result.
    if (match(obj)) out.push_back(obj);
    for (int i = 0; i < obj->childCount(); ++i) SearchAll(obj->GetChild(i), match, out);
}
template <typename Fn>
GameObject* SearchScenes(const Fn& match) {
    auto& sm = Engine::Current().scenes();
    // The active scene is searched first, so its match wins over one in the persistent scene.
    for (Scene* s : {&sm.activeScene(), &sm.dontDestroyScene()})
        for (GameObject* root : s->GetRootGameObjects())
            if (GameObject* g = Search(root, match)) return g;
    return nullptr;
}
}  // namespace

GameObject* GameObject::FindWithTag(const std::string& tag) {
    return SearchScenes([&](GameObject* g) { return g->tag() == tag; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    auto& sm = Engine::Current().scenes();
    for (Scene* s : {&sm.activeScene(), &sm.dontDestroyScene()})
        for (GameObject* root : s->GetRootGameObjects())
            SearchAll(
                root, [&](GameObject* g) { return g->tag() == tag; }, out);
    return out;
}

GameObject* GameObject::FindByName(const std::string& name) {
    return SearchScenes([&](GameObject* g) { return g->name() == name; });
}

void GameObject::DontDestroyOnLoad() {
    // Only roots sit in a scene's list, so the whole tree moves, even when this is called on a
    // child.
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    Scene& persistent = Engine::Current().scenes().dontDestroyScene();
    if (root->scene_ == &persistent) return;
    std::unique_ptr<GameObject> self = root->DetachFromParent();
    if (!self) return;
    root->scene_ = &persistent;
    persistent.roots_.push_back(std::move(self));
}

void Destroy(GameObject* obj, double delay) {
    if (!obj || obj->IsDestroying()) return;
    Engine& engine = Engine::Current();
    if (delay > 0) {
        // The object may be gone before the timer fires, so the timer holds a Ref and resolves it
        // only then; Destroy ignores null.
        Ref<GameObject> ref(obj);
        engine.scheduler().AddTimer(
            delay, [ref] { Destroy(ref.Get()); }, false, obj);
        return;
    }
    engine.MarkForDestroy(obj);
}

void Destroy(Component* component) {
    if (!component || component->IsDestroying()) return;
    Engine::Current().MarkForDestroy(component);
}

}  // namespace engine
