#pragma once
// A pool of game objects: a request takes the first inactive object; when all
// are in use the pool grows by its step. Objects are returned by deactivating
// them, never destroyed. A step of 0 means the pool never grows.
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

class GameObjectPool {
public:
    using Factory = std::function<GameObject*()>;  // makes one inactive object

    GameObjectPool() = default;
    GameObjectPool(Factory factory, int step) : factory_(std::move(factory)), step_(step) {}

    // Makes objects until the pool holds count.
    void Prewarm(int count);
    // The first inactive object (still inactive: the caller activates it), or
    // null when the pool is exhausted and cannot grow.
    GameObject* Get();
    static void Return(GameObject* obj);

    int step() const { return step_; }
    size_t size() const { return objects_.size(); }
    const std::vector<Ref<GameObject>>& objects() const { return objects_; }

private:
    GameObject* Make();
    Factory factory_;
    int step_ = 0;
    std::vector<Ref<GameObject>> objects_;
};

}  // namespace engine
