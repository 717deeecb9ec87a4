#pragma once
// A resource icon with its count (rewards, prices, crate contents).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
class UiImage;
}  // namespace engine

struct ResourceItemOptions {
    int itemId = 0;
    int count = 0;
    bool isAvailable = true;
    bool glowNeeded = false;
};

class ResourceItemCtrl : public engine::Component {
public:
    engine::Ref<engine::UiImage> Icon;
    engine::Ref<engine::Text> CountText;
    engine::Ref<engine::GameObject> Glow;
    ResourceItemOptions data;

    void SetData(const ResourceItemOptions& data);
    void HideCountText();
    // The sprite name of an item's icon (empty when the item has none).
    static std::string SpriteNameFor(int itemId);
};
