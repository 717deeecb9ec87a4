/*
 * Reuses game objects by their active flag: an inactive one is free, an active one is in use. The
 * pool holds only weak handles, so entries destroyed elsewhere are dropped before each search or
 * prewarm.
 */
#include "engine/core/ObjectPool.h"

#include "engine/core/GameObject.h"

namespace engine {

GameObject* GameObjectPool::Make() {
    if (!factory_) return nullptr;
    GameObject* obj = factory_();
    if (!obj) return nullptr;
    obj->SetActive(false);
    objects_.emplace_back(obj);
    return obj;
}

void GameObjectPool::Prewarm(int count) {
    std::erase_if(objects_, [](const Ref<GameObject>& r) { return !r; });
    while (int(objects_.size()) < count)
        if (!Make()) return;
}

// The result is still inactive. The caller must activate it before the next Get, which would
// otherwise return the same object.
GameObject* GameObjectPool::Get() {
    std::erase_if(objects_, [](const Ref<GameObject>& r) { return !r; });  // destroyed from outside
    for (auto& ref : objects_) {
        GameObject* obj = ref.Get();
        if (!obj->activeSelf() && !obj->IsDestroying()) return obj;
    }
    if (step_ <= 0) return nullptr;
    GameObject* first = nullptr;
    for (int i = 0; i < step_; ++i) {
        GameObject* obj = Make();
        if (!obj) break;
        if (!first) first = obj;
    }
    return first;
}

void GameObjectPool::Return(GameObject* obj) {
    if (obj) obj->SetActive(false);
}

}  // namespace engine
