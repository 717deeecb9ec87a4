/*
 * Keeps a batch of template copies in step with the chosen render type and count. Start and the
 * three button handlers all end in CreateItems, which throws the old batch away and makes a new
 * one, while Test moves a separate figure by hand.
 */
#include "game/services/diagnostics/PerformanceTestCtrl.h"

#include "engine/anim/Armature.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"

using namespace engine;

void PerformanceTestCtrl::Start() { CreateItems(); }

void PerformanceTestCtrl::CreateItems() {
    for (Ref<GameObject>& item : _items)
        if (item) Destroy(item.Get());
    _items.clear();
    const std::string& name = renderType == 0 ? skeletalTemplate : spriteSheetTemplate;
    // The old copies are already gone by now, so a missing container or template leaves the test
    // empty.
    if (!Container || !Templates::Has(name)) {
        Log::Warning("Performance test: no container or no template \"" + name + "\"");
        return;
    }
    Random& random = Random::Fx();
    for (int i = 0; i < _itemsCount; ++i) {
        GameObject* copy = Templates::Instantiate(name, Container.Get());
        // The first failed copy ends the batch, so fewer than _itemsCount may exist.
        if (!copy) break;
        copy->transform().SetLocalPosition({random.Range(-7.0f, 7.0f), random.Range(-4.0f, 4.0f), 0});
        _items.emplace_back(copy);
    }
    Log::Info("Performance test: " + std::to_string(_items.size()) + " copies of \"" + name + "\" (render type " +
              std::to_string(renderType) + ")");
}

void PerformanceTestCtrl::OnClickItemButton(int count) {
    // A negative count becomes 0, which just clears the batch.
    _itemsCount = count < 0 ? 0 : count;
    CreateItems();
}

void PerformanceTestCtrl::OnClickSkeletalButton() {
    renderType = 0;
    CreateItems();
}

void PerformanceTestCtrl::OnClickSpriteSheetButton() {
    renderType = 1;
    CreateItems();
}

void PerformanceTestCtrl::Test() {
    progress += 0.05f;
    // Progress stays below 1, as reaching it starts again from 0.
    if (progress >= 1) progress = 0;
    if (comp && comp->hasSkeleton()) comp->animation().GotoAndStopByProgress("Run", progress);
}

int PerformanceTestCtrl::ItemCount() const {
    int n = 0;
    for (const Ref<GameObject>& item : _items) n += item && !item->IsDestroying();
    return n;
}
