/*
 * Switches trench art and derives its depth.
 */
#include "game/battle/stage/CoverItemCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void CoverItemCtrl::SetData(int index) {
    // An index outside the set becomes -1, which equals no loop index, so every art child is
    // switched off.
    typeIndex = index >= 0 && index < int(artTypes.size()) ? index : -1;
    for (int i = 0; i < int(artTypes.size()); ++i)
        if (engine::GameObject* art = artTypes[size_t(i)].Get()) art->SetActive(i == typeIndex);
}

void CoverItemCtrl::SetSortingOrder() {
    engine::Transform& t = transform();
    engine::Vector3 local = t.localPosition();
    local.z = t.position().y + 0.63f;
    t.SetLocalPosition(local);
}
