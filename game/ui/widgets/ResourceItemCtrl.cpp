/*
 * Shows one resource entry: the item id is mapped to a sprite name, the name to a sprite, and
 * count and glow are set beside it. Some ids have fixed names here, while the rest take theirs
 * from the item tables and get an empty name when the tables or the record are missing.
 */
#include "game/ui/widgets/ResourceItemCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/data/BoosterPackItemData.h"
#include "game/data/Items.h"
#include "game/data/ResourceItemData.h"
#include "game/ui/widgets/WidgetSprites.h"

using namespace engine;

std::string ResourceItemCtrl::SpriteNameFor(int itemId) {
    switch (itemId) {
        case 106: return "booster_production_icon";
        case 107: return "booster_shield_icon";
        case 108: return "booster_attack_icon";
        case 291: return "crate_military_icon";
        case 292: return "crate_legendary_icon";
        case 535: return "crate_booster_icon";
        case 545: return "item_thumb_bomber";
        case 649:
        case 650:
        case 651: {
            const Data::BoosterPackItemData* pack =
                Items::instance ? Items::instance->GetBoosterPackItem(itemId) : nullptr;
            return pack ? pack->spriteName : std::string();
        }
        default: {
            const Data::ResourceItemData* r = Items::instance ? Items::instance->GetResourceItem(itemId) : nullptr;
            return r ? r->spriteName : std::string();
        }
    }
}

void ResourceItemCtrl::SetData(const ResourceItemOptions& d) {
    data = d;
    const std::string name = SpriteNameFor(d.itemId);
    auto sprite = WidgetSprites::Get(name);
    // A missing sprite is logged and still assigned below, so a reused entry does not keep the
    // picture of its former item.
    if (!sprite) Log::Info("No sprite named \"" + name + "\"");
    if (Icon) Icon->sprite = sprite;
    if (CountText) CountText->SetText(std::to_string(d.count));
    if (Glow) Glow->SetActive(d.glowNeeded);
}

void ResourceItemCtrl::HideCountText() {
    // SetData changes only the text and never reactivates this object, so the count stays hidden
    // through later fills.
    if (CountText) CountText->gameObject()->SetActive(false);
}
