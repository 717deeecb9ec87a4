#include "game/battle/units/SceneItemPooler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/battle/units/SceneItemBaseCtrl.h"

namespace {
SceneItemBaseCtrl* MakeUnit(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = engine::Templates::Instantiate(name, parent, false);
    if (!go) return nullptr;
    go->SetName(name);
    return go->GetComponent<SceneItemBaseCtrl>();
}
}  // namespace

void SceneItemPooler::_Add(SceneItemBaseCtrl* unit) {
    pooledItems.emplace_back(unit);
    _units.push_back(unit);
}

void SceneItemPooler::Init() {
    pooledItems.clear();
    _units.clear();
    pooledCount = 0;
    for (int i = 0; i < amountToPool; ++i)
        if (SceneItemBaseCtrl* u = MakeUnit(itemToPool, container.Get())) _Add(u);
    pooledCount = int(pooledItems.size());
}

SceneItemBaseCtrl* SceneItemPooler::GetPooledItem() {
    // A pool that may not grow cannot hand out more than it has.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (auto& ref : pooledItems)
            if (SceneItemBaseCtrl* u = ref.Get(); u && !u->gameObject()->activeSelf()) return u;
        if (amountToPool <= 0) return nullptr;
        const int before = int(pooledItems.size());
        RescalePool();
        if (int(pooledItems.size()) == before) return nullptr;  // the template makes no units
    }
    return nullptr;
}

void SceneItemPooler::RescalePool() {
    for (int i = 0; i < amountToPool; ++i)
        if (SceneItemBaseCtrl* u = MakeUnit(itemToPool, container.Get())) _Add(u);
    pooledCount = int(pooledItems.size());
}

void SceneItemPooler::Reset() {
    for (auto& ref : pooledItems) {
        SceneItemBaseCtrl* u = ref.Get();
        if (!u || !u->gameObject()->activeSelf()) continue;
        u->Kill();
        u->Unload();
        u->gameObject()->SetActive(false);
    }
}
