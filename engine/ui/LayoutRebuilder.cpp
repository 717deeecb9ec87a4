/*
 * Collects the active objects under a root, parents before children, then makes two passes over
 * the list. Walked backwards, it applies size fitters to children before their parents. Walked
 * forwards, it lets a group size its children before those arrange their own.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
void Collect(GameObject* g, std::vector<GameObject*>& out) {
    // An inactive object takes its whole subtree out.
    if (!g->activeInHierarchy() || g->IsDestroying()) return;
    out.push_back(g);
    for (int i = 0; i < g->childCount(); ++i) Collect(g->GetChild(i), out);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || !root->gameObject()) return;
    std::vector<GameObject*> nodes;
    Collect(root->gameObject(), nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (auto* f = (*it)->GetComponent<ContentSizeFitter>(); f && f->isActiveAndEnabled()) f->Apply();
    for (GameObject* g : nodes)
        if (auto* l = g->GetComponent<LayoutGroup>(); l && l->isActiveAndEnabled()) l->Arrange();
}

}  // namespace engine
