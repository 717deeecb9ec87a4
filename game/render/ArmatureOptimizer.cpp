/*
 * Swaps mesh parts for sprites by name and sets the draw order in a separate pass. Optimize leaves
 * sortingOrder alone, so RefreshOrder has to run after it for the added sprites to take
 * orderInLayer.
 */
#include "game/render/ArmatureOptimizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

void ArmatureOptimizer::Optimize() {
    const int count = gameObject()->childCount();  // the children as they were, not the sprites added
    for (int i = 0; i < count; ++i) {
        engine::GameObject* child = gameObject()->GetChild(i);
        for (const auto& sprite : sprites) {
            if (!sprite || sprite->name != child->name()) continue;
            engine::GameObject* s = engine::GameObject::Create("Sprite", child);
            // With a neutral local transform the sprite sits on the child's origin and follows its
            // movement.
            s->transform().SetLocalPosition({0, 0, 0});
            s->transform().SetLocalScale({1, 1, 1});
            s->transform().SetLocalRotationZ(0);
            s->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
            if (auto* mr = child->GetComponent<engine::MeshRenderer>()) mr->SetEnabled(false);
            // The first sprite of that name wins, so one pass adds at most one to a child.
            break;
        }
    }
}

void ArmatureOptimizer::RefreshOrder() {
    std::vector<engine::SpriteRenderer*> renderers;
    gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(renderers, true);
    for (auto* r : renderers) r->sortingOrder = orderInLayer;
}
