/*
 * Mirrors the interface container along x for enemies and empties it on unload.
 */
#include "game/battle/units/SceneItemUIHelperCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/battle/units/SceneItemBaseCtrl.h"

void SceneItemUIHelperCtrl::Init() {
    if (UIContainer && _parent)
        UIContainer->transform().SetLocalScale(_parent->isEnemy ? engine::Vector3(-1, 1, 1) : engine::Vector3(1, 1, 1));
}

void SceneItemUIHelperCtrl::Unload() {
    if (!UIContainer) return;
    // The children are listed first, since destroying one while indexing the container could shift
    // the others and skip some.
    std::vector<engine::GameObject*> children;
    children.reserve(size_t(UIContainer->childCount()));
    for (int i = 0; i < UIContainer->childCount(); ++i) children.push_back(UIContainer->GetChild(i));
    for (auto* c : children) engine::Destroy(c);
}
