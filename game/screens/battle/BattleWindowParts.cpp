/*
 * Looks up an item's picture name and builds the icon with its count, so that battle windows can
 * show an item from its id alone.
 */
#include "game/screens/battle/BattleWindowParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/BoosterPackItemData.h"
#include "game/data/Items.h"
#include "game/data/ResourceItemData.h"
#include "game/data/SceneItemData.h"
#include "game/ui/windows/WindowStyle.h"

using namespace engine;
using S = WindowStyle;

// Tries resources, then scene items, then booster packs, and the first match wins. An unknown id,
// or no Items, gives an empty name.
std::string ItemThumbName(int itemId) {
    if (!Items::instance) return {};
    if (const Data::ResourceItemData* r = Items::instance->GetResourceItem(itemId)) return r->spriteName;
    if (const Data::SceneItemData* u = Items::instance->GetSceneItemById(itemId)) return u->renderData.thumbName;
    if (const Data::BoosterPackItemData* b = Items::instance->GetBoosterPackItem(itemId)) return b->spriteName;
    return {};
}

GameObject* AddResourceIcon(GameObject* parent, int itemId, int count, bool glow, Text** countText) {
    RectTransform* rt = S::Node("ResourceItem", parent);
    rt->sizeDelta = {96, 110};
    // A layout group that controls widths reads this value instead of sizeDelta, so the two are
    // kept at 96.
    rt->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 96;
    // Glow changes three things at once: the rim goes from 1 to 3 wide, turns to bright brass and
    // gains a border effect of 6.
    S::Panel(rt, S::kSlateDark, 12, 0.2f, glow ? 3.f : 1.f, glow ? S::kBrassLight : S::kSlateLight, glow ? 6.f : 0.f);
    S::Picture(rt->gameObject(), "Icon", ItemThumbName(itemId), {72, 72}, {0, 12}, {0.5f, 0.5f});
    Text* text = S::Label(S::Node("CountText", rt->gameObject())->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 28}),
                          std::to_string(count), 20, S::kKhaki, TextAnchor::MiddleCenter, true);
    if (countText) *countText = text;
    return rt->gameObject();
}
