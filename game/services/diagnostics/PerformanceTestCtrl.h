#pragma once
// A rendering test of the development test scene: fills `Container` with
// copies of a unit template (a skeletal figure or a sprite-sheet unit) at
// random spots, and steps the figure `comp` through its "Run" animation.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace anim {
class Armature;
}
}  // namespace engine

class PerformanceTestCtrl : public engine::Component {
public:
    std::string skeletalTemplate;     // render type 0
    std::string spriteSheetTemplate;  // render type 1
    engine::Ref<engine::GameObject> Container;
    engine::Ref<engine::anim::Armature> comp;
    int renderType = 0;
    int _itemsCount = 1;
    float progress = 0;
    std::vector<engine::Ref<engine::GameObject>> _items;

    void Start() override;

    // Replaces the copies made before with `_itemsCount` new ones; logs what it made.
    void CreateItems();
    void OnClickItemButton(int count);
    void OnClickSkeletalButton();
    void OnClickSpriteSheetButton();
    // Moves `comp` one step (0.05) along its "Run" animation, wrapping at 1.
    void Test();
    // Copies alive in the container.
    int ItemCount() const;
};
