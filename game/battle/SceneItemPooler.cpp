/*
 * Hands out inactive instances of one template and creates more when none is free; the active flag
 * is the only record of use, so a caller has to activate what it takes.
 */
#include "game/battle/SceneItemPooler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/battle/SceneItemBaseCtrl.h"

void SceneItemPooler::Init() {
    pooledItems.clear();
    pooledCount = 0;
    RescalePool();
}

SceneItemBaseCtrl* SceneItemPooler::GetPooledItem() {
    if (amountToPool < 1) return nullptr;
    for (;;) {
        for (auto& ref : pooledItems)
            if (SceneItemBaseCtrl* unit = ref.Get(); unit && !unit->gameObject()->activeSelf()) return unit;
        // Growth that adds nothing, as with an unregistered template, ends the search here instead
        // of looping forever.
        const size_t before = pooledItems.size();
        RescalePool();
        if (pooledItems.size() == before) return nullptr;
    }
}

void SceneItemPooler::RescalePool() {
    if (itemToPool.empty() || !engine::Templates::Has(itemToPool)) return;
    // Adds to the pool and does not fill it up to a size: with amountToPool at 3, a full pool of 3
    // grows to 6.
    for (int i = 0; i < amountToPool; ++i) {
        engine::GameObject* obj = engine::Templates::Instantiate(itemToPool, container.Get(), false);
        if (!obj) return;
        obj->SetName(itemToPool);
        if (auto* unit = obj->GetComponent<SceneItemBaseCtrl>()) pooledItems.emplace_back(unit);
    }
    pooledCount = int(pooledItems.size());
}

void SceneItemPooler::Reset() {
    for (auto& ref : pooledItems) {
        SceneItemBaseCtrl* unit = ref.Get();
        if (!unit || !unit->gameObject()->activeSelf()) continue;
        unit->Kill();
        unit->Unload();
        unit->gameObject()->SetActive(false);
    }
}
