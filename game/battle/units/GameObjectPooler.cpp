/*
 * Hands out reusable instances, treating an inactive object as free. GetPooledItem scans from
 * _firstMaybeFree and grows the pool when nothing is free, while ReturnPooledItem deactivates the
 * object and moves that hint back. _indexOf maps a tracked object to its slot, so a return needs
 * no search. Slots are only appended until Init clears everything, which keeps the stored indices
 * valid.
 */
#include "game/battle/units/GameObjectPooler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace {
engine::GameObject* Make(const std::string& name, engine::GameObject* parent, bool active) {
    engine::GameObject* go = engine::Templates::Instantiate(name, parent, active);
    if (go) go->SetName(name);
    return go;
}
}  // namespace

void GameObjectPooler::_Track(engine::GameObject* go) {
    _indexOf[go] = pooledItems.size();
    pooledItems.emplace_back(go);
}

void GameObjectPooler::Init() {
    // The earlier instances are no longer tracked: they go, so a rebuild at
    // every load does not pile up objects.
    for (auto& ref : pooledItems)
        if (engine::GameObject* go = ref.Get()) engine::Destroy(go);
    pooledItems.clear();
    _indexOf.clear();
    _firstMaybeFree = 0;
    for (int i = 0; i < amountToPool; ++i)
        if (engine::GameObject* go = Make(itemToPool, container.Get(), false)) _Track(go);
    // Instances that could not be made are not tracked, so this may be less than amountToPool.
    pooledCount = int(pooledItems.size());
}

engine::GameObject* GameObjectPooler::GetPooledItem() {
    if (amountToPool <= 0) return Make(itemToPool, container.Get(), true);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // From where a free one may be; before growing, once more from the start
        // (an instance may have been put away without ReturnPooledItem).
        for (size_t from : {_firstMaybeFree, size_t(0)}) {
            for (size_t i = from; i < pooledItems.size(); ++i)
                if (engine::GameObject* go = pooledItems[i].Get(); go && !go->activeSelf()) {
                    go->SetActive(true);
                    _firstMaybeFree = i + 1;
                    return go;
                }
            // A scan that began at slot 0 has already seen the whole pool, so a second pass would
            // repeat it.
            if (from == 0) break;
        }
        _firstMaybeFree = pooledItems.size();
        const int before = int(pooledItems.size());
        RescalePool();
        // Growth added nothing, so another attempt would fail the same way.
        if (int(pooledItems.size()) == before) return nullptr;
    }
    return nullptr;
}

void GameObjectPooler::RescalePool() {
    for (int i = 0; i < amountToPool; ++i)
        if (engine::GameObject* go = Make(itemToPool, container.Get(), false)) _Track(go);
    pooledCount = int(pooledItems.size());
}

void GameObjectPooler::ReturnPooledItem(engine::GameObject* object) {
    if (!object) return;
    if (amountToPool <= 0) {
        engine::Destroy(object);
        return;
    }
    if (container) object->SetParent(container.Get());
    object->SetActive(false);
    // Only a slot below the hint moves it: with the hint at 5, returning slot 2 sets it to 2, and
    // returning slot 7 leaves it. Untracked objects are still deactivated.
    auto it = _indexOf.find(object);
    if (it != _indexOf.end() && it->second < pooledItems.size() && pooledItems[it->second].Get() == object &&
        it->second < _firstMaybeFree)
        _firstMaybeFree = it->second;
}
